/*
 * Paints the default skin's face from a TFaceLayout. PaintFace draws into a transparent ARGB image
 * in a fixed order: body, brand text, bezel with LCD paper, then for each button its cap, its
 * shifted labels and its ALPHA letter. Where they overlap, later buttons paint over earlier ones.
 * The image is then flattened to RGB32. Pixels outside the rounded body become TransparentColour,
 * and partly covered pixels inside are blended onto a dark edge colour. Labels pass through
 * RunsOf, which splits normal from raised text, and through FittingFont or ShiftLabelFont, which
 * shrink the font until the runs fit. LoadLabelFaces registers three font files and returns the
 * family name the painting functions take.
 */
#include "tools/skingen/FacePainter.h"

#include "platform/SysUtils.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <filesystem>

namespace {

struct TCapLook {
    QColor Top, Bottom, Base, Text;
    // The starting pixel size of the cap's label; FittingFont may reduce it.
    int LabelSize; // pixels
};

// Top and Bottom are the ends of the cap's gradient, Base is the darker lip beneath it, and Text
// is the label colour.
TCapLook LookOf(TKeyStyle style) {
    switch (style) {
    case TKeyStyle::Soft:
        return {{224, 226, 231}, {186, 189, 197}, {96, 98, 106}, {40, 42, 48}, 9};
    case TKeyStyle::Menu:
        return {{104, 110, 126}, {78, 83, 98}, {24, 26, 32}, {244, 245, 248}, 11};
    case TKeyStyle::Function:
        return {{86, 90, 102}, {60, 63, 74}, {20, 22, 27}, {244, 245, 248}, 11};
    case TKeyStyle::Cursor:
        return {{118, 124, 140}, {88, 94, 110}, {28, 30, 36}, {244, 245, 248}, 12};
    case TKeyStyle::Digit:
        return {{240, 241, 244}, {208, 210, 216}, {86, 88, 96}, {28, 30, 36}, 17};
    case TKeyStyle::Operation:
        return {{186, 194, 210}, {150, 158, 178}, {58, 62, 74}, {22, 24, 30}, 19};
    case TKeyStyle::Enter:
        return {{186, 194, 210}, {150, 158, 178}, {58, 62, 74}, {22, 24, 30}, 11};
    case TKeyStyle::Cancel:
        return {{204, 88, 78}, {164, 56, 50}, {70, 22, 20}, {255, 255, 255}, 10};
    case TKeyStyle::Shift1:
        return {{255, 176, 92}, {232, 132, 42}, {92, 48, 12}, {48, 26, 6}, 19};
    case TKeyStyle::Shift2:
        return {{130, 202, 255}, {72, 152, 232}, {20, 56, 96}, {8, 26, 48}, 19};
    case TKeyStyle::Alpha:
        return {{248, 230, 130}, {220, 192, 72}, {92, 78, 20}, {50, 42, 8}, 10};
    }
    return {};
}

QFont LabelFont(const std::string& family, double pixels, bool bold, bool condensed = false) {
    QFont font(QString::fromStdString(family));
    // Sizes round to the nearest pixel, so 10.5 becomes 11.
    font.setPixelSize(int(pixels + 0.5));
    font.setBold(bold);
    if (condensed) font.setStretch(QFont::Condensed);
    // Grey antialiasing and light hinting whatever the desktop's settings say,
    // so that every machine paints the same pixels.
    font.setStyleStrategy(
        QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

// A label in runs: "^" raises the character after it as an exponent.
struct TRun {
    QString Text;
    bool Raised;
};

std::vector<TRun> RunsOf(const std::string& utf8) {
    const QString text = QString::fromStdString(utf8);
    std::vector<TRun> runs;
    for (int i = 0; i < text.size(); ++i) {
        // A '^' raises only the one character after it. A '^' at the end, with nothing after it,
        // stays as plain text.
        const bool raised = text[i] == '^' && i + 1 < text.size();
        if (raised) ++i;
        QString ch = text[i];
        // A surrogate pair is kept together, so a character outside the basic plane is never split
        // between runs.
        if (text[i].isHighSurrogate() && i + 1 < text.size()) ch += text[++i];
        // Plain characters join the previous plain run, while each raised character gets a run of
        // its own. "x^2y" gives "x", raised "2", then "y".
        if (!runs.empty() && runs.back().Raised == raised && !raised)
            runs.back().Text += ch;
        else
            runs.push_back({ch, raised});
    }
    return runs;
}

QFont RaisedFont(const QFont& font) {
    QFont raised = font;
    // Raised text is 70% of the size, never below 6 pixels: 17 becomes 11, and 8 becomes 6.
    raised.setPixelSize(std::max(6, font.pixelSize() * 7 / 10));
    return raised;
}

double LabelWidth(const std::vector<TRun>& runs, const QFont& font) {
    const QFontMetricsF normal(font), raised(RaisedFont(font));
    double w = 0;
    for (const TRun& r : runs)
        w += (r.Raised ? raised : normal).horizontalAdvance(r.Text);
    return w;
}

// Draws the label with its left end at x and its capitals centred on
// middle; returns the width drawn.
double DrawRuns(QPainter& p, const std::vector<TRun>& runs, const QFont& font, double x,
                double middle) {
    const QFontMetricsF normal(font);
    const QFont raisedFont = RaisedFont(font);
    const QFontMetricsF raised(raisedFont);
    // The baseline sits half a cap height below middle, so capitals are centred on it vertically.
    const double baseline = middle + normal.capHeight() / 2;
    const double start = x;
    for (const TRun& r : runs) {
        p.setFont(r.Raised ? raisedFont : font);
        // Raised runs sit 0.55 cap heights above the normal baseline.
        const double y = r.Raised ? baseline - normal.capHeight() * 0.55 : baseline;
        p.drawText(QPointF(x, y), r.Text);
        x += (r.Raised ? raised : normal).horizontalAdvance(r.Text);
    }
    return x - start;
}

// The largest size up to `pixels` at which the label fits in width.
// A label too wide for its key is set condensed first, then smaller.
QFont FittingFont(const std::string& family, const std::vector<TRun>& runs, double pixels,
                  bool bold, double width) {
    QFont font = LabelFont(family, pixels, bold);
    // Condensing is tried before shrinking. The loop stops at 7 pixels even if the label still
    // does not fit.
    if (LabelWidth(runs, font) > width) font = LabelFont(family, pixels, bold, true);
    while (font.pixelSize() > 7 && LabelWidth(runs, font) > width)
        font = LabelFont(family, font.pixelSize() - 1, bold, true);
    return font;
}

void DrawCentred(QPainter& p, const std::string& label, const std::string& family, double pixels,
                 bool bold, const QRectF& box, const QColor& colour) {
    const std::vector<TRun> runs = RunsOf(label);
    const QFont font = FittingFont(family, runs, pixels, bold, box.width());
    p.setPen(colour);
    // The left end is half the fitted label's width left of the box centre, so the label is
    // centred horizontally.
    DrawRuns(p, runs, font, box.center().x() - LabelWidth(runs, font) / 2, box.center().y());
}

// Capitals of 9 pixels; a pair too wide for its band is set smaller.
constexpr int kShiftLabelSize = 12;
constexpr int kShiftLabelOverhang = 4;

QPainterPath Rounded(const QRectF& r, double radius) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

void PaintBody(QPainter& p, const TFaceLayout& face) {
    const QRectF body(0, 0, face.Width, face.Height);
    QLinearGradient shade(0, 0, 0, face.Height);
    shade.setColorAt(0, QColor(66, 70, 80));
    shade.setColorAt(0.35, QColor(52, 55, 64));
    shade.setColorAt(1, QColor(38, 40, 47));
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    // The body fills the whole face, with corners rounded by the layout's CornerRadius.
    p.drawPath(Rounded(body, face.CornerRadius));

    // A light rim along the top edge, fading towards the bottom.
    QLinearGradient rim(0, 0, 0, face.Height);
    rim.setColorAt(0, QColor(150, 156, 170, 200));
    rim.setColorAt(0.25, QColor(110, 116, 128, 90));
    rim.setColorAt(1, QColor(90, 94, 104, 40));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(rim), 1.5));
    // The rim is inset 2 pixels, and its radius is reduced by 2, so it follows the body's curve.
    p.drawPath(Rounded(body.adjusted(2, 2, -2, -2), face.CornerRadius - 2));
}

void PaintBrand(QPainter& p, const TFaceLayout& face, const std::string& family) {
    // The brand name and the tag line share one baseline 10 pixels above the bezel, with the tag
    // aligned to the bezel's right edge.
    const int y = face.Bezel.top() - 10;
    p.setPen(QColor(228, 230, 236));
    p.setFont(LabelFont(family, 15, true));
    p.drawText(QPointF(face.Bezel.left() + 2, y), "VQCalc");
    QFont small = LabelFont(family, 9, true);
    small.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    p.setFont(small);
    p.setPen(QColor(150, 156, 168));
    const QString tag = "SCIENTIFIC CALCULATOR";
    const double w = QFontMetricsF(small).horizontalAdvance(tag);
    p.drawText(QPointF(face.Bezel.right() - w, y), tag);
}

void PaintBezel(QPainter& p, const TFaceLayout& face) {
    const QRectF bezel = QRectF(face.Bezel).adjusted(0, 0, 1, 1);
    p.setPen(QPen(QColor(92, 96, 108), 1));
    p.setBrush(QColor(18, 19, 23));
    // The path is inset by half a pixel, so the 1-pixel frame pen lands on whole pixels.
    p.drawPath(Rounded(bezel.adjusted(0.5, 0.5, -0.5, -0.5), 10));
    // The glass sits a little deeper than the frame.
    const QRectF lcd = QRectF(face.Lcd.Rect).adjusted(-3, -3, 3, 3);
    p.setPen(QPen(QColor(8, 9, 11), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(lcd);
    // Antialiasing is off for the paper, so every pixel of the LCD rectangle gets exactly the
    // paper colour, with no blended edge.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(face.Lcd.Rect, face.Lcd.Paper);
    p.setRenderHint(QPainter::Antialiasing, true);
}

void PaintKey(QPainter& p, const TFaceButton& b, const std::string& family) {
    const TCapLook look = LookOf(b.Style);
    // The button shows its rectangle less the last column and row.
    const QRectF cap(b.Rect.left(), b.Rect.top(), b.Rect.width() - 1, b.Rect.height() - 1);
    const double radius = b.Style == TKeyStyle::Soft ? 3.5 : 5.5;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(14, 15, 18, 160));
    // A translucent shadow one pixel lower, then the base, then the gradient top, which stops 3
    // pixels short of the bottom so the base shows as a lip. Last comes a faint highlight along
    // the top.
    p.drawPath(Rounded(cap.adjusted(0, 1, 0, 0), radius));
    p.setBrush(look.Base);
    p.drawPath(Rounded(cap.adjusted(0.5, 0.5, -0.5, -0.5), radius));
    QLinearGradient shade(0, cap.top(), 0, cap.bottom() - 3);
    shade.setColorAt(0, look.Top);
    shade.setColorAt(1, look.Bottom);
    p.setBrush(shade);
    const QRectF top = cap.adjusted(1, 0.5, -1, -3);
    p.drawPath(Rounded(top, radius - 1));
    p.setPen(QPen(QColor(255, 255, 255, 70), 1));
    p.drawLine(QPointF(top.left() + radius, top.top() + 1),
               QPointF(top.right() - radius, top.top() + 1));

    if (b.Label.empty()) return;
    // Digits are the only labels drawn in regular weight.
    const bool bold = b.Style != TKeyStyle::Digit;
    DrawCentred(p, b.Label, family, look.LabelSize, bold, top.adjusted(3, 0, -3, 0), look.Text);
}

// The band above a key that its shifted labels take: a little wider than
// the key, into the gaps beside it.
QRectF ShiftLabelBand(const TFaceButton& b) {
    // With an overhang of 4 and a band of 14, a 60-wide key at 22,245 gets a band 68 by 12 at
    // 18,232.
    return QRectF(b.Rect.left() - kShiftLabelOverhang, b.Rect.top() - kShiftLabelBand + 1,
                  b.Rect.width() + 2 * kShiftLabelOverhang, kShiftLabelBand - 2);
}

double ShiftLabelGap(const std::vector<TRun>& left, const std::vector<TRun>& right) {
    // The 6-pixel gap applies only when both shifted labels are present.
    return left.empty() || right.empty() ? 0 : 6;
}

// Shifted labels in the band above the key, the first shift's left of the
// second's, centred as a pair.
void PaintShiftLabels(QPainter& p, const TFaceButton& b, const std::string& family) {
    const QRectF band = ShiftLabelBand(b);
    const std::vector<TRun> left = RunsOf(b.Label2), right = RunsOf(b.Label3);
    if (left.empty() && right.empty()) return;
    const double gap = ShiftLabelGap(left, right);
    const QFont font = ShiftLabelFont(b, family);
    double x = band.center().x() - (LabelWidth(left, font) + gap + LabelWidth(right, font)) / 2;
    p.setPen(Shift1Colour());
    // The second label starts where the first ended, plus the gap.
    x += DrawRuns(p, left, font, x, band.center().y()) + gap;
    p.setPen(Shift2Colour());
    DrawRuns(p, right, font, x, band.center().y());
}

constexpr int kAlphaLetterSize = 11;

void PaintAlphaLetter(QPainter& p, const TFaceButton& b, const std::string& family) {
    // Only capital letters are printed. Keys with no character, or with characters such as '/',
    // get no letter.
    if (b.Char < 'A' || b.Char > 'Z') return;
    const QFont font = LabelFont(family, kAlphaLetterSize, true);
    p.setFont(font);
    p.setPen(AlphaColour());
    // The letter is drawn just right of the key, with its baseline 2 pixels above the key's bottom
    // row.
    p.drawText(QPointF(b.Rect.right() + 2, b.Rect.bottom() - 2), QString(QChar(b.Char)));
}

// Pixels whose centre lies outside the rounded body, by integer arithmetic
// on doubled coordinates.
bool OutsideBody(int x, int y, int width, int height, int radius) {
    // Doubling the coordinates puts pixel centres on odd integers, so the half-pixel offset needs
    // no floating point.
    const int x2 = 2 * x + 1, y2 = 2 * y + 1, r2 = 2 * radius;
    // The point is clamped into the inner rectangle whose corners are the arc centres, so only
    // pixels in a corner region are tested against the radius.
    const int cx = x2 < r2 ? r2 : (x2 > 2 * width - r2 ? 2 * width - r2 : x2);
    const int cy = y2 < r2 ? r2 : (y2 > 2 * height - r2 ? 2 * height - r2 : y2);
    const long long dx = x2 - cx, dy = y2 - cy;
    // For radius 28 and pixel 0,0: x2 = y2 = 1, cx = cy = 56, dx = dy = -55, and 6050 > 3136, so
    // the pixel is outside.
    return dx * dx + dy * dy > (long long)r2 * r2;
}

} // namespace

QFont ShiftLabelFont(const TFaceButton& b, const std::string& family) {
    const std::vector<TRun> left = RunsOf(b.Label2), right = RunsOf(b.Label3);
    // The room is the band width less the gap. For a 60-wide key with both labels that is 68 - 6 =
    // 62.
    const double room = ShiftLabelBand(b).width() - ShiftLabelGap(left, right);
    QFont font = LabelFont(family, kShiftLabelSize, true, true);
    // Starts condensed and bold at 12 pixels and drops one pixel at a time until the two labels
    // fit together or 7 is reached. The band's height plays no part.
    while (font.pixelSize() > 7 && LabelWidth(left, font) + LabelWidth(right, font) > room)
        font = LabelFont(family, font.pixelSize() - 1, true, true);
    return font;
}

QColor TransparentColour() {
    return QColor(255, 0, 255);
}

std::string LoadLabelFaces(const std::string& fontFolder) {
    std::string family;
    for (const char* file :
         {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansCondensed-Bold.ttf"}) {
        const std::string path = (std::filesystem::path(fontFolder) / file).string();
        // Each file must load and report a family, or an Exception is thrown. The family of the
        // last file is the one returned.
        const int id = QFontDatabase::addApplicationFont(QString::fromStdString(path));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (id < 0 || families.isEmpty()) throw Exception("Cannot load the label face " + path);
        family = families.first().toStdString();
    }
    return family;
}

QImage PaintFace(const TFaceLayout& face, const std::string& family) {
    QImage art(face.Width, face.Height, QImage::Format_ARGB32_Premultiplied);
    // Starting from transparent lets the flattening pass read painted coverage from alpha.
    art.fill(Qt::transparent);
    {
        // The painter lives in its own block, so it has finished before the pixels are read below.
        QPainter p(&art);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        PaintBody(p, face);
        PaintBrand(p, face, family);
        PaintBezel(p, face);
        for (const TFaceButton& b : face.Buttons) {
            PaintKey(p, b, family);
            PaintShiftLabels(p, b, family);
            PaintAlphaLetter(p, b, family);
        }
    }

    // The edge of the body blends into a dark outline rather than into the
    // transparent colour, which the window shape cuts away exactly.
    QImage picture(face.Width, face.Height, QImage::Format_RGB32);
    const QRgb outside = TransparentColour().rgb();
    const QRgb edge = qRgb(14, 15, 18);
    for (int y = 0; y < face.Height; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(art.constScanLine(y));
        for (int x = 0; x < face.Width; ++x) {
            if (OutsideBody(x, y, face.Width, face.Height, face.CornerRadius)) {
                picture.setPixel(x, y, outside);
                continue;
            }
            // The colour is premultiplied, so adding the edge colour times the missing alpha
            // composites it over that colour. Alpha 0 gives exactly 14,15,18, and alpha 255 keeps
            // the painted colour.
            const QRgb a = row[x]; // premultiplied
            const int k = 255 - qAlpha(a);
            picture.setPixel(x, y,
                             qRgb(qRed(a) + (qRed(edge) * k + 127) / 255,
                                  qGreen(a) + (qGreen(edge) * k + 127) / 255,
                                  qBlue(a) + (qBlue(edge) * k + 127) / 255));
        }
    }
    return picture;
}
