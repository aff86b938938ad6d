#include "calculator/Ucalchist.h"

#include "formula/MathParser.h"
#include "values/Umakegrph.h"

#include <cstring>
#include <vector>

namespace {

const char kTag[] = "History";
constexpr size_t kTagLength = 7;

bool Fits(TByteStream& f, int64_t bytes) {
    const int64_t left = f.Remaining();
    return left < 0 || bytes <= left;
}

bool Keeps(const TQBitmap& picture) {
    const int64_t w = picture.GetWidth(), h = picture.GetHeight();
    return w > 0 && h > 0 && w * h <= TCalcHistory::MaxPicturePixels;
}

// The picture record; a picture too large to keep goes as an empty one.
int WritePicture(TByteStream& f, const TQBitmap& picture) {
    const bool kept = Keeps(picture);
    const int w = kept ? picture.GetWidth() : 0;
    const int h = kept ? picture.GetHeight() : 0;
    std::vector<uint8_t> out;
    out.reserve(20 + 4 * size_t(w) * size_t(h));
    PutInt32LE(out, w * h);
    PutInt32LE(out, kept ? picture.X() : 0);
    PutInt32LE(out, kept ? picture.Y() : 0);
    PutInt32LE(out, w);
    PutInt32LE(out, h);
    for (int y = 0; y < h; ++y) {
        const TColor* row = picture.Bitmap()->ScanLine(y);
        for (int x = 0; x < w; ++x)
            PutInt32LE(out, int32_t(row[x]));
    }
    return f.Write(out.data(), out.size()) == out.size() ? int(mosOk) : int(chsBadEntry);
}

// Little-endian int32 colours decoded where they lie. On a little-endian
// machine they are TColor values already, and the loop is a mask the
// compiler vectorises (a call a pixel took nearly a tenth of the start).
void DecodeColours(TColor* pixels, size_t count) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    for (TColor* p = pixels; p != pixels + count; ++p)
        *p &= 0xFFFFFF;
#else
    for (TColor* p = pixels; p != pixels + count; ++p) {
        const auto* b = reinterpret_cast<const uint8_t*>(p);
        *p = TColor(b[0]) | TColor(b[1]) << 8 | TColor(b[2]) << 16;
    }
#endif
}

// A picture record; null when it is cut short or its sizes do not agree,
// before anything of its size is allocated.
std::unique_ptr<TQBitmap> ReadPicture(TByteStream& f) {
    uint8_t header[20];
    if (f.Read(header, sizeof header) != sizeof header) return nullptr;
    const int32_t count = GetInt32LE(header);
    const int32_t x = GetInt32LE(header + 4);
    const int32_t y = GetInt32LE(header + 8);
    const int32_t w = GetInt32LE(header + 12);
    const int32_t h = GetInt32LE(header + 16);
    // Each side is bounded too: a picture 0 pixels wide holds no pixel
    // however tall it claims to be, and its rows would still be walked.
    const int32_t most = TCalcHistory::MaxPicturePixels;
    if (w < 0 || h < 0 || w > most || h > most || int64_t(w) * h != count || count > most ||
        !Fits(f, 4 * int64_t(count)))
        return nullptr;
    // 1. The pixels straight into the bitmap, then decoded where they lie:
    //    the file's colours are little-endian int32 values, as TColor.
    //    Every pixel is read in, so none is filled first.
    auto bitmap = std::make_unique<TBitmap>(w, h, TBitmap::TUnfilled{});
    if (count > 0) {
        TColor* pixels = bitmap->ScanLine(0);
        if (f.Read(pixels, 4 * size_t(count)) != 4 * size_t(count)) return nullptr;
        DecodeColours(pixels, size_t(count));
    }
    // 2. The bitmap itself becomes the picture.
    auto picture = std::make_unique<TQBitmap>(std::move(bitmap), moSingle, 0, 0);
    // The reference point as saved, not the centre the constructor picks.
    picture->SetFX(x);
    picture->SetFY(y);
    return picture;
}

// The line of an entry: the text before its zero byte; false when the
// length does not fit the stream.
bool ReadLine(TByteStream& f, AnsiString& line) {
    int32_t length = 0;
    if (!ReadInt32(f, length)) return false;
    if (length < 0 || length > TCalcHistory::MaxLineLength || !Fits(f, length)) return false;
    std::string bytes(size_t(length), '\0');
    if (f.Read(bytes.data(), bytes.size()) != bytes.size()) return false;
    line = bytes.substr(0, bytes.find('\0'));
    return true;
}

// The result's text at precision; a value that cannot be rounded (a part
// that is no number raises the math error) shows its full text.
AnsiString RoundedText(const TMathObject& result, int precision) {
    try {
        return result.GetRoundedString(precision);
    } catch (const Exception&) {
        return result.GetString();
    }
}

// A picture to make again at load: one too large to keep (stored empty),
// or one drawn on another paper than the LCD's now (its skin's colours
// changed since), which would show as a patch. A picture's paper is its
// pixel (0, 0), as every piece maker leaves it, so one pixel tells.
bool Stale(const TQBitmap& picture, const TMathParser& parser) {
    return picture.GetWidth() == 0 || picture.BackColor() != ColorToRGB(parser.GetBackColor());
}

// The result's picture made again from the result, as the evaluation made
// it (or from its full text, when a part that is no number cannot be
// rounded).
void Remake(std::unique_ptr<TQBitmap>& picture, const TMathObject& result, TMathParser* parser) {
    if (!parser || !Stale(*picture, *parser)) return;
    try {
        if (auto made = result.GetImage(parser, parser->GetBaseSize())) picture = std::move(made);
    } catch (const Exception&) {
        picture = MakeTextImage(result.GetString(), parser->GetBaseSize(),
                                parser->GetFonts().Color(), parser->GetBackColor());
    }
}
// The formula's picture: one on another paper drawn again by the painter,
// as the evaluation drew it; one too large to keep, or a line that no
// longer compiles, as the typed line in text.
void Remake(std::unique_ptr<TQBitmap>& picture, const AnsiString& line, TMathParser* parser,
            const TCalcHistory::TFormulaPainter& painter) {
    if (!parser || !Stale(*picture, *parser) || line.empty()) return;
    if (picture->GetWidth() > 0 && painter)
        if (std::unique_ptr<TQBitmap> drawn = painter(line)) {
            picture = std::move(drawn);
            return;
        }
    picture = MakeTextImage(line, parser->GetBaseSize(), parser->GetFonts().Color(),
                            parser->GetBackColor());
}

std::unique_ptr<TQBitmap> PieceOf(const TQBitmap* source) {
    return source ? std::make_unique<TQBitmap>(source) : std::make_unique<TQBitmap>(clWhite);
}

} // namespace

void TCalcHistory::Add(const TMathObject* result, int precision, const TQBitmap* resultImage,
                       const TQBitmap* formulaImage, const AnsiString& line) {
    if (!result) return;
    // Every piece first: any of them may fail.
    std::unique_ptr<TMathObject> copy = CloneMathObject(result);
    if (!copy) return;
    AnsiString text = RoundedText(*result, precision);
    Insert(std::move(copy), std::move(text), PieceOf(resultImage), PieceOf(formulaImage), line);
}

void TCalcHistory::Insert(std::unique_ptr<TMathObject> result, AnsiString text,
                          std::unique_ptr<TQBitmap> resultImage,
                          std::unique_ptr<TQBitmap> formulaImage, const AnsiString& line) {
    for (std::unique_ptr<TQBitmap>* image : {&resultImage, &formulaImage})
        if (!*image) *image = std::make_unique<TQBitmap>(clWhite);
    resultImage->SetAlign(taRightJustify);
    formulaImage->SetAlign(taLeftJustify);
    // 1. The oldest entry goes when the history is full.
    if (EntryCount() >= MaxEntries) Remove(EntryCount() - 1);
    // 2. In front.
    FStrings.Insert(0, line);
    FStrings.Insert(0, text);
    FResults.Insert(0, std::move(result));
    FImages.Insert(0, std::move(formulaImage));
    FImages.Insert(0, std::move(resultImage));
    ++FAdds;
}

void TCalcHistory::Delete(int line) {
    if (line < 0 || line >= FStrings.Count()) return;
    Remove(line / 2);
    ++FRemovals;
}

void TCalcHistory::Remove(int entry) {
    FStrings.Delete(2 * entry + 1);
    FStrings.Delete(2 * entry);
    FResults.Delete(entry);
    FImages.Delete(2 * entry + 1);
    FImages.Delete(2 * entry);
}

void TCalcHistory::Clear() {
    ++FRemovals;
    FStrings.Clear();
    FResults.Clear();
    FImages.Clear();
}

void TCalcHistory::Reround(int precision) {
    FLoaded = false;
    for (int k = 0; k < EntryCount(); ++k)
        FStrings.Put(2 * k, RoundedText(*FResults.Get(k), precision));
}

int TCalcHistory::Save(TByteStream* f) const {
    if (!f) return mosNoStream;
    if (f->Write(kTag, kTagLength) != kTagLength || !WriteInt32(*f, EntryCount()))
        return chsBadBlock;
    for (int k = EntryCount() - 1; k >= 0; --k) {
        if (const int code = FResults.Get(k)->Save(f)) return code;
        const AnsiString& line = FStrings[2 * k + 1];
        if (!WriteInt32(*f, int32_t(line.size() + 1)) ||
            f->Write(line.c_str(), line.size() + 1) != line.size() + 1)
            return chsBadEntry;
        if (const int code = WritePicture(*f, *FImages.Get(2 * k + 1))) return code;
        if (const int code = WritePicture(*f, *FImages.Get(2 * k))) return code;
    }
    return mosOk;
}

int TCalcHistory::Load(TByteStream* f) {
    if (!f) return mosNoStream;
    char tag[kTagLength];
    if (f->Read(tag, kTagLength) != kTagLength || std::memcmp(tag, kTag, kTagLength) != 0)
        return chsBadBlock;
    int32_t count = 0;
    if (!ReadInt32(*f, count)) return mosOk;
    const int precision = FParser ? FParser->GetPrecision() : 6;
    // Each entry is read whole before it is added, so a damaged one adds
    // nothing; the count needs no check of its own, the entries end it.
    for (int32_t i = 0; i < count; ++i) {
        std::unique_ptr<TMathObject> result = LoadMathObject(f);
        if (!result) return chsBadEntry;
        AnsiString line;
        if (!ReadLine(*f, line)) return chsBadEntry;
        std::unique_ptr<TQBitmap> formula = ReadPicture(*f);
        if (!formula) return chsBadEntry;
        std::unique_ptr<TQBitmap> picture = ReadPicture(*f);
        if (!picture) return chsBadEntry;
        // Before the entry is added: its answer references name the
        // entries before it, as when it was evaluated.
        Remake(formula, line, FParser, FFormulaPainter);
        Remake(picture, *result, FParser);
        AnsiString text = RoundedText(*result, precision);
        Insert(std::move(result), std::move(text), std::move(picture), std::move(formula), line);
        FLoaded = true;
    }
    return mosOk;
}
