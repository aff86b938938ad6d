#pragma once
// The algebraic mode: keys insert text templates into the LCD's input line,
// Enter evaluates it through TCalcParser, and the history of results shows
// above the line, as text lines or as typeset pictures ("Allow graphics in
// Algebra"). Browse mode walks over the history lines and turns the chosen
// one into a new formula, copies it or drops its entry.
//
// The screen is the dispatcher's link to the formula component (angle
// measure, precision), its variables, the input line (names from the
// variables menu) and the graphics flag.
//
// Its block of the state file: "Algebra" (7 bytes), int32 graphics flag,
// then the formula component's variables.

#include "calculator/Ucalclinks.h"
#include "calculator/Ucalcobj.h"
#include "calculator/Uhistpic.h"
#include "calculator/Uparser.h"

#include <cstdint>
#include <memory>

// What a key types into the algebraic input line, and how far the cursor
// then goes back into its template; false for a key that types nothing. Every
// edit line on the LCD types the same.
bool InputLineKeyText(std::uint8_t code, AnsiString& text, int& back);

// Codes of Save and Load besides the variables' records' own
// (values/Umathobj.h).
enum : int { algBadBlock = 10 }; // the tag or the flag cut short, or no "Algebra" tag

class TCalcAlg : public TCalcObject,
                 public TComputeLink,
                 public TVariablesLink,
                 public TNameInsertLink,
                 public TGraphicsLink,
                 public THistoryLink {
public:
    explicit TCalcAlg(TCalcWindow* owner);
    ~TCalcAlg() override;

    // Browse mode off, the input line empty, Redraw.
    void Activate() override;
    // The history above the input line; nothing while the LCD shows a
    // message window or a menu, or has no font yet.
    void Redraw() override;
    // A character typed in the ALPHA state, at the cursor (browse mode ends).
    void InsertChar(int ch) override;
    void KeyPress(std::uint8_t& code) override;
    void MenuCommand(int result) override;
    // 0 written; -1 no stream; 10 the tag or flag cut short; else the code
    // of the variables' record.
    int Save(TByteStream* f) override;
    // A wrong tag or a missing flag shows "Error loading Algebra objects!"
    // and reads nothing more: the variables stay as they were.
    int Load(TByteStream* f) override;

    // 0 normal, 1 browsing; each with its soft keys.
    void SetBrowse(int mode);
    // A key of browse mode; every code is consumed.
    void BrowseKey(std::uint8_t& code);

    TCalcParser* GetCalcParser() const { return FCalcParser.get(); }
    int GetBrowse() const { return FBrowse; }
    int GetSelected() const { return FSelected; }
    int GetFirstLine() const { return FFirstLine; }
    // The history's pictures as kept between redraws.
    const THistoryPicture& GetHistoryPicture() const { return FHistoryPicture; }

    // ------------------------------------------------------- typed links
    TComputeLink* GetComputeLink() override { return this; }
    TVariablesLink* GetVariablesLink() override { return this; }
    TNameInsertLink* GetNameInsertLink() override { return this; }
    TGraphicsLink* GetGraphicsLink() override { return this; }
    THistoryLink* GetHistoryLink() override { return this; }

    void SetAngleMeasure(TAngleMeasure angle) override;
    void SetPrecision(int precision) override;
    std::vector<std::pair<AnsiString, AnsiString>> GetVariables() const override;
    void InsertName(const AnsiString& name) override;
    bool GetGraphics() const override { return FGraphics; }
    void SetGraphics(bool on) override;
    TCalcHistory* GetHistory() override { return FCalcParser->GetHistory(); }

private:
    // Handles a translated code of normal mode; false when the screen
    // leaves it to the main window.
    bool Act(std::uint8_t code);
    bool Command(std::uint8_t code);
    void Enter();
    void Paste();
    void EnterBrowse();
    // The selected history line: a result's full text, a typed line as
    // typed.
    AnsiString SelectedText() const;
    void LeaveWith(const AnsiString& line);
    bool HasHistory() const;
    bool Covered() const;
    void DrawText(int firstScreenLine, int firstHistoryLine);
    void DrawBrowseBar();
    void DrawPictures(bool inputShown);
    void DrawPicturesIn(const TRect& room);

    // What the last plain drawing of the pictures showed in its room; while
    // the LCD's watch of the room holds, drawing them again changes nothing.
    struct TPicturesShown {
        const TCalcHistory* History = nullptr;
        std::uint64_t Adds = 0;
        std::uint64_t Removals = 0;
        TRect Room;
        TColor Ink = clBlack;
        TColor Paper = clBlack;
        bool operator==(const TPicturesShown& o) const {
            return History == o.History && Adds == o.Adds && Removals == o.Removals &&
                   Room == o.Room && Ink == o.Ink && Paper == o.Paper;
        }
    };

    std::unique_ptr<TCalcParser> FCalcParser;
    THistoryPicture FHistoryPicture;
    TPicturesShown FPicturesShown;
    int FPicturesWatch = 0;
    bool FGraphics = false;
    int FSelected = 0;
    int FFirstLine = 0;
};
