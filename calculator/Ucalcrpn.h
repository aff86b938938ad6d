#pragma once
// The RPN mode. The LCD shows the levels of a TMathStack, level 1 (the top
// of the stack) on the bottom line, each line labelled "1:", "2:" and so on;
// a non-empty input line takes the bottom line and the levels move up one.
// Enter pushes the input line; a command key pushes it first and then runs
// its stack command. Browse mode picks a level with the cursor keys, to move
// it to the top, exchange, echo, copy, drop it or give a command a copy of it.
//
// Input the stack cannot take is refused with a message and changes
// nothing: a text that reads as no number, and any push onto a full stack
// (then no command runs, so none works on the wrong levels).
//
// The stack's content is the screen's block of the state file: the tag
// "Stack" and the stack's saved form.

#include "calculator/Ucalclinks.h"
#include "calculator/Ucalcobj.h"
#include "values/MathStack.h"

#include <cstdint>
#include <memory>

// Codes of Save and Load besides the stack's own (values/MathStack.h).
enum : int { rpnBadTag = 3 }; // the block does not start with "Stack"

class TCalcRPN : public TCalcObject, public TComputeLink, public TNameInsertLink {
public:
    explicit TCalcRPN(TCalcWindow* owner);
    ~TCalcRPN() override;

    // Normal mode, an empty input line, Redraw.
    void Activate() override;
    // The levels and the input line; nothing while the LCD shows a message
    // window or a menu, or has no font yet.
    void Redraw() override;
    // Typed into the input line at the cursor; refused while browsing.
    void InsertChar(int ch) override;
    void KeyPress(std::uint8_t& code) override;
    void MenuCommand(int result) override;
    // The tag "Stack", then the stack's saved form; 0 on success, non-zero
    // for a missing stream and every short write.
    int Save(TByteStream* f) override;
    // Reads the tag and then the stack's saved form on top of the levels
    // held; a wrong tag shows a message box and reads nothing more.
    int Load(TByteStream* f) override;

    // ------------------------------------------------------------ links
    TComputeLink* GetComputeLink() override { return this; }
    TNameInsertLink* GetNameInsertLink() override { return this; }
    // The stack's angle measure: the trigonometric commands read it.
    void SetAngleMeasure(TAngleMeasure angle) override;
    // The decimals the levels are shown with (0..9); the stack keeps the
    // same value.
    void SetPrecision(int precision) override;
    // A name at the input line's cursor.
    void InsertName(const AnsiString& name) override;

    // ------------------------------------------------------ operations
    // 0 normal (soft keys PASTE and CLEAR), 1 browsing (TOP, SWAP, ECHO,
    // DROP, COPY, CANCL); the first level shown and the selection go back
    // to level 1.
    void SetBrowse(int mode);
    // Pushes text as a value: a text with a double quote as a string, an
    // empty text as a copy of level 1 (nothing on an empty stack), any
    // other as a number. The input line is emptied. False, with a message
    // and nothing changed, when the text is no number or the stack is full.
    bool PushInput(const AnsiString& text);
    // The input line pushed first (when not empty), then the command.
    void ApplyCommand(TMathStackOp op);
    // The command on a copy of the selected level, pushed as a new level.
    void BrowseApply(TMathStackOp op);

    // ------------------------------------------------------------- state
    TMathStack& GetStack() { return *FStack; }
    const TMathStack& GetStack() const { return *FStack; }
    int GetPrecision() const { return FPrecision; }
    int GetBrowse() const { return FBrowse; }
    int GetSelected() const { return FSelected; }
    int GetFirstLine() const { return FFirstLine; }
    const AnsiString& GetInput() const;

private:
    // The keys of the two modes; false for a code the screen leaves alone.
    bool EntryKey(std::uint8_t code);
    void BrowseKey(std::uint8_t& code);
    void MoveCursor(std::uint8_t code);
    // DROP (level 1) and SWAP (levels 1 and 2) outside browse mode.
    void LevelOneCommand(std::uint8_t code);
    void MoveSelection(int step);
    // The display text of the selected level, without a leading ":".
    AnsiString SelectedText() const;
    void Paste();
    bool Covered() const;
    // Consumed, with a beep.
    void Refuse() const;

    std::unique_ptr<TMathStack> FStack;
    int FPrecision = 6;
    int FSelected = 0;  // the level chosen while browsing (0 is level 1)
    int FFirstLine = 0; // the level on the lowest line while browsing
};
