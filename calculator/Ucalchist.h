#pragma once
// The algebraic screen's history: per entry the result's text rounded to
// the precision, the line as it was typed (glyphs and all), a copy of the
// result object and two typeset pictures. Entry 0 is the newest.
//
//   Strings [2k]     the result's rounded text
//   Strings [2k + 1] the typed line
//   Results [k]      the result object
//   Images [2k]      the result's picture, set flush right
//   Images [2k + 1]  the formula's picture, left-justified
//
// The history keeps at most MaxEntries entries; the oldest goes first. It
// is saved as the state file's "History" block:
//   "History" (7 bytes), int32 n, then n entries from the oldest:
//   the result's object record, int32 L, L bytes of the line and a zero
//   byte (L counts it), the formula's picture, the result's picture;
//   a picture: int32 P = width x height, int32 X, int32 Y, int32 width,
//   int32 height, then P int32 colours row by row from the top.
// A picture of more than MaxPicturePixels is written as an empty one
// (P, X, Y, width and height all 0) and made again at load: the result's
// from the result, the formula's as the typed line in text. One whose paper
// is not the LCD's paper at load (the skin's colours changed) is made again
// as the evaluation makes it: the result's from the result, the formula's
// by the formula painter, compiling the typed line (as text when it no
// longer compiles).

#include "platform/ByteStream.h"
#include "platform/Classes.h"
#include "values/Umathobj.h"
#include "values/uQBitmap.h"

#include <cstdint>
#include <functional>
#include <memory>

class TMathParser;

// Codes of Save and Load besides the records' own (values/Umathobj.h).
enum : int {
    chsBadBlock = 10, // the tag or the count cut short, or no "History" tag
    chsBadEntry = 11, // an entry's line or picture cut short or damaged
};

class TCalcHistory {
public:
    static constexpr int MaxEntries = 100;
    // A line read back is at most this long; a longer one is damage.
    static constexpr int MaxLineLength = 1 << 20;
    // A picture kept in the file has at most this many pixels, so that a
    // full history stays far below the state file's cap.
    static constexpr int MaxPicturePixels = 1 << 18;

    TCalcHistory() = default;
    TCalcHistory(const TCalcHistory&) = delete;
    TCalcHistory& operator=(const TCalcHistory&) = delete;

    // The formula component whose precision rounds the loaded texts
    // (borrowed).
    void SetParser(TMathParser* parser) { FParser = parser; }
    // The formula's picture of a typed line as its evaluation draws it now,
    // with the entries before it in the history; null when the line does
    // not compile.
    using TFormulaPainter = std::function<std::unique_ptr<TQBitmap>(const AnsiString& line)>;
    void SetFormulaPainter(TFormulaPainter painter) { FFormulaPainter = std::move(painter); }

    // A new entry 0 from copies of result and the pictures; the caller
    // keeps its objects. A missing picture is stored as an empty one. Every
    // piece is made before any list changes, so a failure adds nothing.
    // Null result adds nothing.
    void Add(const TMathObject* result, int precision, const TQBitmap* resultImage,
             const TQBitmap* formulaImage, const AnsiString& line);
    // Removes the entry that holds history line line (entry line div 2);
    // nothing for a line outside the list.
    void Delete(int line);
    void Clear();

    // The texts again from the results at precision: after loading, once
    // the settings of the start are in force.
    void Reround(int precision);

    // 0 written; -1 no stream; 10 the tag or count cut short; 11 a line or
    // picture cut short; or the code of the result record that failed.
    int Save(TByteStream* f) const;
    // 0 read; -1 no stream; 10 no "History" tag; 11 an entry damaged (the
    // entries before it stay). The count and every length are checked
    // against what the stream holds before anything is allocated.
    int Load(TByteStream* f);

    // ------------------------------------------------------------- state
    int EntryCount() const { return FResults.FCount; }
    const TStrings& GetStrings() const { return FStrings; }
    const TMathObjectList& GetResults() const { return FResults; }
    const TQBitmapList& GetImages() const { return FImages; }
    // True from a Load until the next Reround.
    bool NeedsReround() const { return FLoaded; }
    // For whoever keeps a picture of the entries: the entries added so far
    // (an Add keeps the entries before it, only the oldest may go), and
    // the other changes (Delete, Clear).
    std::uint64_t Adds() const { return FAdds; }
    std::uint64_t Removals() const { return FRemovals; }

private:
    // Entry 0 from the pieces themselves (a missing picture stored as an
    // empty one), the oldest entry gone when the history is full.
    void Insert(std::unique_ptr<TMathObject> result, AnsiString text,
                std::unique_ptr<TQBitmap> resultImage, std::unique_ptr<TQBitmap> formulaImage,
                const AnsiString& line);
    void Remove(int entry);

    TMathParser* FParser = nullptr;
    TFormulaPainter FFormulaPainter;
    TStringList FStrings;
    TMathObjectList FResults;
    TQBitmapList FImages;
    bool FLoaded = false;
    std::uint64_t FAdds = 0;
    std::uint64_t FRemovals = 0;
};
