// Text of TCanvas: faces resolved through fontconfig (by Qt), glyphs laid
// out here with whole-pixel advances and drawn as a one-bit mask, so that
// every pixel is exactly ink or paper and TextWidth is what TextOut covers.

#include "platform/CodePage.h"
#include "platform/Graphics.h"
#include "platform/QtBridge.h"
#include "platform/SymbolEncoding.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRawFont>
#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>

namespace {

const char* const kFallbackFamily = "DejaVu Sans";

// The face a system face name stands for on this machine.
QString FamilyOf(const AnsiString& name) {
    struct TFace {
        const char* Name;
        const char* Family;
    };
    static const TFace faces[] = {
        {"Arial", "Liberation Sans"},       {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"}, {"MS Sans Serif", "Liberation Sans"},
        {"Symbol", "Standard Symbols PS"},
    };
    for (const TFace& f : faces)
        if (SameText(name, f.Name)) return QString::fromLatin1(f.Family);
    return QString::fromStdString(AnsiToUtf8(name));
}

bool IsSymbolFace(const AnsiString& name) {
    return SameText(Trim(name), "Symbol");
}

int PixelSizeOf(const TFont& font) {
    const int h = font.Height();
    if (h < 0) return -h;
    if (h == 0) return 13;
    return h; // a cell height; refined once the face's metrics are known
}

QFont MakeQFont(const QString& family, const TFont& font, int pixelSize, bool merging) {
    QFont q;
    q.setFamilies({family, QString::fromLatin1(kFallbackFamily)});
    q.setPixelSize(std::max(1, pixelSize));
    const TFontStyles s = font.Style();
    q.setBold(s.Contains(fsBold));
    q.setItalic(s.Contains(fsItalic));
    q.setKerning(false);
    q.setHintingPreference(QFont::PreferFullHinting);
    auto strategy = QFont::NoAntialias;
    if (!merging) strategy = QFont::StyleStrategy(strategy | QFont::NoFontMerging);
    q.setStyleStrategy(strategy);
    return q;
}

} // namespace

// The ink of one glyph drawn alone, as offsets from the top left corner of
// its cell. Glyphs are drawn in one bit at whole-pixel positions, so a text's
// ink is the union of its glyphs' ink; Exact is false for a glyph whose ink
// cannot be taken alone (shades between ink and paper, or ink reaching the
// border of the probe it was drawn in).
struct TGlyphStamp {
    bool Exact = false;
    std::vector<std::pair<int, int>> Ink;
};

// The resolved faces of one font and the glyphs learnt so far, shared by
// every canvas that uses the font: resolving goes through Qt's font
// database, which costs far more than the measure itself.
struct TResolvedFont {
    bool Symbol = false;        // the text is in the Symbol encoding
    bool SymbolBuiltIn = false; // the face maps Symbol bytes itself
    QFont Font;
    QRawFont Primary;
    QRawFont Fallback;
    int Ascent = 0;
    int Descent = 0;
    bool Underline = false;
    bool StrikeOut = false;
    // Per byte, filled on first use: 0 unknown, 1 has a glyph, 2 has none.
    std::array<unsigned char, 256> Known{};
    std::array<quint32, 256> Index{};
    std::array<bool, 256> InFallback{};
    std::array<int, 256> Advance{};
    // The ink of each glyph drawn so far, by fallback face and index.
    std::map<std::pair<bool, quint32>, TGlyphStamp> Stamps;
};

// A canvas's last font and its resolved faces, and the mask its glyphs are
// drawn into: a painter on a new image costs more than most texts, so the
// mask is kept and grown as texts need.
struct TTextCache {
    TFont Key;
    std::shared_ptr<TResolvedFont> Face;
    QImage Mask;
};

namespace {

// What a resolved face depends on: the name, the height and the style.
struct TFontKey {
    AnsiString Name;
    int Height;
    unsigned Style;
    bool operator<(const TFontKey& o) const {
        if (Height != o.Height) return Height < o.Height;
        if (Style != o.Style) return Style < o.Style;
        return Name < o.Name;
    }
};

TFontKey KeyOf(const TFont& font) {
    return {font.Name(), font.Height(), font.Style().Bits()};
}

// The faces resolved so far; they hold Qt font engines, so they go with
// the application object.
constexpr std::size_t kMostFaces = 64;
std::mutex gFacesLock;
std::map<TFontKey, std::shared_ptr<TResolvedFont>> gFaces;
bool gFacesRoutine = false;

void ForgetFaces() {
    const std::lock_guard<std::mutex> lock(gFacesLock);
    gFaces.clear();
    gFacesRoutine = false;
}

void ResolveFace(TResolvedFont& c, const TFont& font) {
    const QString family = FamilyOf(font.Name());
    int pixelSize = PixelSizeOf(font);
    c.Font = MakeQFont(family, font, pixelSize, false);
    if (font.Height() > 0) {
        // A positive height is the cell: the largest em size whose cell fits.
        auto cellOf = [&](int px) {
            const QFontMetrics fm(MakeQFont(family, font, px, false));
            return fm.ascent() + fm.descent();
        };
        const int cell = cellOf(pixelSize);
        if (cell > 0) pixelSize = std::max(1, pixelSize * font.Height() / cell);
        while (pixelSize > 1 && cellOf(pixelSize) > font.Height())
            --pixelSize;
        while (cellOf(pixelSize + 1) <= font.Height())
            ++pixelSize;
        c.Font = MakeQFont(family, font, pixelSize, false);
    }
    const QFontMetrics fm(c.Font);
    c.Ascent = fm.ascent();
    c.Descent = fm.descent();
    c.Primary = QRawFont::fromFont(c.Font);
    QFont fallback = MakeQFont(QString::fromLatin1(kFallbackFamily), font, pixelSize, false);
    c.Fallback = QRawFont::fromFont(fallback);
    c.Symbol = IsSymbolFace(font.Name());
    // A face in the Symbol's own encoding has the summation sign at 0xE5
    // and no Unicode summation sign; Unicode faces get the mapped text.
    c.SymbolBuiltIn = c.Symbol && c.Primary.isValid() && c.Primary.supportsCharacter(0xE5u) &&
                      !c.Primary.supportsCharacter(0x2211u);
    c.Underline = font.Style().Contains(fsUnderline);
    c.StrikeOut = font.Style().Contains(fsStrikeOut);
    c.Known.fill(0);
}

// The faces of font, resolved once per application. Call with gFacesLock held.
void Resolve(TTextCache& c, const TFont& font) {
    if (c.Face && c.Key.Name() == font.Name() && c.Key.Height() == font.Height() &&
        c.Key.Style() == font.Style())
        return;
    if (QGuiApplication::instance() == nullptr)
        throw Exception("Text needs the application object (QGuiApplication)");
    std::shared_ptr<TResolvedFont>& face = gFaces[KeyOf(font)];
    if (!face) {
        auto resolved = std::make_shared<TResolvedFont>();
        ResolveFace(*resolved, font);
        face = resolved;
        if (!gFacesRoutine) {
            qAddPostRoutine(ForgetFaces);
            gFacesRoutine = true;
        }
    }
    c.Face = face;
    c.Key = font;
    // Canvases keep the faces they use; the table only saves resolving.
    if (gFaces.size() > kMostFaces) gFaces.clear();
}

// One glyph: which face, which glyph, its pen position and advance.
struct TGlyph {
    bool Fallback;
    quint32 Index;
    int X;
};

struct TLayout {
    std::vector<TGlyph> Glyphs;
    int Width = 0;
};

// The face and glyph of one byte of system text.
bool GlyphOf(const TResolvedFont& c, unsigned char byte, TGlyph& g) {
    char32_t u;
    if (c.Symbol) {
        u = SymbolCharToUnicode(byte);
        if (u == 0) u = U' ';
        if (c.SymbolBuiltIn && SymbolCharToUnicode(byte) != 0) {
            const QList<quint32> idx = c.Primary.glyphIndexesForString(QString(QChar(byte)));
            if (!idx.isEmpty() && idx[0] != 0) {
                g = {false, idx[0], 0};
                return true;
            }
        }
    } else {
        u = AnsiCharToUnicode(byte);
        if (u == 0) u = U'?';
    }
    const QString s = QString::fromUcs4(&u, 1);
    if (c.Primary.isValid() && c.Primary.supportsCharacter(static_cast<uint>(u))) {
        const QList<quint32> idx = c.Primary.glyphIndexesForString(s);
        if (!idx.isEmpty()) {
            g = {false, idx[0], 0};
            return true;
        }
    }
    if (c.Fallback.isValid() && c.Fallback.supportsCharacter(static_cast<uint>(u))) {
        const QList<quint32> idx = c.Fallback.glyphIndexesForString(s);
        if (!idx.isEmpty()) {
            g = {true, idx[0], 0};
            return true;
        }
    }
    return false;
}

int AdvanceOf(const TResolvedFont& c, const TGlyph& g) {
    const QRawFont& raw = g.Fallback ? c.Fallback : c.Primary;
    const QList<QPointF> adv = raw.advancesForGlyphIndexes(QList<quint32>{g.Index});
    return adv.isEmpty() ? 0 : static_cast<int>(std::lround(adv[0].x()));
}

TLayout Layout(TResolvedFont& c, const AnsiString& text) {
    TLayout l;
    l.Glyphs.reserve(text.size());
    for (char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        if (c.Known[b] == 0) {
            TGlyph g{};
            const bool found = GlyphOf(c, b, g);
            c.Known[b] = found ? 1 : 2;
            c.Index[b] = g.Index;
            c.InFallback[b] = g.Fallback;
            c.Advance[b] = found ? AdvanceOf(c, g) : 0;
        }
        if (c.Known[b] != 1) continue;
        l.Glyphs.push_back({c.InFallback[b], c.Index[b], l.Width});
        l.Width += c.Advance[b];
    }
    return l;
}

QGlyphRun RunOf(const TResolvedFont& c, const TLayout& l, bool fallback) {
    QList<quint32> indexes;
    QList<QPointF> positions;
    for (const TGlyph& g : l.Glyphs)
        if (g.Fallback == fallback) {
            indexes.push_back(g.Index);
            positions.push_back(QPointF(g.X, 0));
        }
    QGlyphRun run;
    if (indexes.isEmpty()) return run;
    run.setRawFont(fallback ? c.Fallback : c.Primary);
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    run.setUnderline(c.Underline);
    run.setStrikeOut(c.StrikeOut);
    return run;
}

// Glyph g drawn alone into a probe with a margin of three em around its cell.
const TGlyphStamp& StampOf(TResolvedFont& c, const TGlyph& g) {
    const auto key = std::make_pair(g.Fallback, g.Index);
    const auto found = c.Stamps.find(key);
    if (found != c.Stamps.end()) return found->second;
    TGlyphStamp& stamp = c.Stamps[key];
    const int margin = 3 * std::max(1, c.Font.pixelSize());
    const int w = std::max(0, AdvanceOf(c, g)) + 2 * margin;
    const int h = c.Ascent + c.Descent + 2 * margin;
    QImage probe(w, h, QImage::Format_RGB32);
    probe.fill(Qt::black);
    {
        QPainter painter(&probe);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setPen(Qt::white);
        TLayout one;
        one.Glyphs.push_back({g.Fallback, g.Index, 0});
        painter.drawGlyphRun(QPointF(margin, margin + c.Ascent), RunOf(c, one, g.Fallback));
    }
    stamp.Exact = true;
    for (int j = 0; j < h; ++j) {
        const auto* row = reinterpret_cast<const QRgb*>(probe.constScanLine(j));
        for (int i = 0; i < w; ++i) {
            const QRgb v = row[i] & 0xFFFFFF;
            if (v == 0) continue;
            if (v != 0xFFFFFF || i == 0 || j == 0 || i == w - 1 || j == h - 1) stamp.Exact = false;
            stamp.Ink.emplace_back(i - margin, j - margin);
        }
    }
    return stamp;
}

// Where the glyphs of l drawn at (x, y) may put ink: glyphs may reach beyond
// their cell (italics, accents), and a margin of one em around it holds
// them. Nothing for no glyphs.
TRect ReachOf(const TResolvedFont& c, const TLayout& l, int x, int y) {
    if (l.Glyphs.empty()) return TRect();
    const int em = std::max(1, c.Font.pixelSize());
    return TRect(x - em, y - em, x + l.Width + em, y + c.Ascent + c.Descent + em);
}

} // namespace

// Here, where the text cache is a complete type.
TCanvas::TCanvas(TBitmap* owner) : FBitmap(owner) {}
TCanvas::~TCanvas() = default;

int TCanvas::TextWidth(const AnsiString& text) const {
    return TextExtent(text).cx;
}

int TCanvas::TextHeight(const AnsiString& text) const {
    return TextExtent(text).cy;
}

TSize TCanvas::TextExtent(const AnsiString& text) const {
    if (!FTextCache) FTextCache = std::make_unique<TTextCache>();
    const std::lock_guard<std::mutex> lock(gFacesLock);
    Resolve(*FTextCache, Font);
    TResolvedFont& face = *FTextCache->Face;
    return TSize(Layout(face, text).Width, face.Ascent + face.Descent);
}

TRect TCanvas::TextReach(int x, int y, const AnsiString& text) const {
    if (!FTextCache) FTextCache = std::make_unique<TTextCache>();
    const std::lock_guard<std::mutex> lock(gFacesLock);
    Resolve(*FTextCache, Font);
    TResolvedFont& c = *FTextCache->Face;
    return ReachOf(c, Layout(c, text), x, y);
}

void TCanvas::TextOut(int x, int y, const AnsiString& text) {
    const TSize extent = TextExtent(text);
    if (Brush.Style() != bsClear) FillRect(Bounds(x, y, extent.cx, extent.cy));
    DrawText(ClipRect(), x, y, text);
    FPenPos = TPoint(x + extent.cx, y);
}

void TCanvas::TextRect(const TRect& rect, int x, int y, const AnsiString& text) {
    FillRect(rect);
    DrawText(IntersectRect(rect, ClipRect()), x, y, text);
}

// Draws the glyphs in the font colour, clipped to clip: the glyphs are
// painted white on black into a mask, and every mask pixel that is set
// becomes ink.
void TCanvas::DrawText(const TRect& clip, int x, int y, const AnsiString& text) {
    if (!FTextCache) FTextCache = std::make_unique<TTextCache>();
    const std::lock_guard<std::mutex> lock(gFacesLock);
    Resolve(*FTextCache, Font);
    TResolvedFont& c = *FTextCache->Face;
    const TLayout layout = Layout(c, text);
    if (layout.Glyphs.empty()) return;

    const TRect area = IntersectRect(ReachOf(c, layout, x, y), clip);
    if (area.IsEmpty()) return;
    const TColor ink = ColorToRGB(Font.Color());

    // Each glyph's ink stamped in place, where every glyph has an exact stamp
    // and no line runs under or through the text: a painter per text costs
    // more than the rest of the text.
    if (!c.Underline && !c.StrikeOut && !FPaintedText) {
        std::vector<const TGlyphStamp*> stamps;
        stamps.reserve(layout.Glyphs.size());
        for (const TGlyph& g : layout.Glyphs) {
            const TGlyphStamp& stamp = StampOf(c, g);
            if (!stamp.Exact) break;
            stamps.push_back(&stamp);
        }
        if (stamps.size() == layout.Glyphs.size()) {
            for (size_t k = 0; k < stamps.size(); ++k) {
                const int gx = x + layout.Glyphs[k].X;
                for (const auto& [dx, dy] : stamps[k]->Ink) {
                    const int px = gx + dx;
                    const int py = y + dy;
                    if (px >= area.Left && px < area.Right && py >= area.Top && py < area.Bottom)
                        FBitmap->ScanLine(py)[px] = ink;
                }
            }
            Changed(area);
            return;
        }
    }

    // Only the mask's first area.Width() x area.Height() pixels are used:
    // they are cleared before and read after the glyphs are drawn.
    QImage& mask = FTextCache->Mask;
    if (mask.width() < area.Width() || mask.height() < area.Height())
        mask = QImage(std::max(mask.width(), area.Width()), std::max(mask.height(), area.Height()),
                      QImage::Format_RGB32);
    for (int j = 0; j < area.Height(); ++j) {
        auto* row = reinterpret_cast<QRgb*>(mask.scanLine(j));
        std::fill_n(row, area.Width(), qRgb(0, 0, 0));
    }
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setPen(Qt::white);
        const QPointF origin(x - area.Left, y - area.Top + c.Ascent);
        for (bool fallback : {false, true}) {
            const QGlyphRun run = RunOf(c, layout, fallback);
            if (!run.glyphIndexes().isEmpty()) painter.drawGlyphRun(origin, run);
        }
    }
    for (int j = 0; j < area.Height(); ++j) {
        const auto* in = reinterpret_cast<const QRgb*>(mask.constScanLine(j));
        TColor* out = FBitmap->ScanLine(area.Top + j) + area.Left;
        for (int i = 0; i < area.Width(); ++i)
            if (qGreen(in[i]) >= 128) out[i] = ink;
    }
    Changed(area);
}

QFont ToQFont(const TFont& font) {
    TTextCache cache;
    const std::lock_guard<std::mutex> lock(gFacesLock);
    Resolve(cache, font);
    QFont q = cache.Face->Font;
    q.setUnderline(cache.Face->Underline);
    q.setStrikeOut(cache.Face->StrikeOut);
    return q;
}
