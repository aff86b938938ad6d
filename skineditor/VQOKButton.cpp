#include "skineditor/VQOKButton.h"

#include "platform/QtBridge.h"

#include <QBitmap>
#include <QDialog>
#include <QIcon>
#include <QPixmap>

namespace {

constexpr int kGlyphSize = 16;
constexpr TColor kKeyColor = clOlive;

// A check mark three pixels thick with its corner near the bottom left.
void DrawCheck(TCanvas* canvas, int left, int top, TColor color) {
    canvas->Pen.SetColor(color);
    canvas->Pen.SetWidth(1);
    for (int d = 0; d < 3; ++d) {
        canvas->MoveTo(left + 2, top + 7 + d);
        canvas->LineTo(left + 6, top + 11 + d);
        canvas->LineTo(left + 14, top + 3 + d);
    }
}

// One image of the glyph, its key colour made transparent.
QPixmap GlyphImage(const TBitmap& glyph, int index) {
    const QImage all = ToQImage(glyph);
    const QImage part = all.copy(index * kGlyphSize, 0, kGlyphSize, kGlyphSize);
    QPixmap pixmap = QPixmap::fromImage(part);
    const QColor key = ToQColor(glyph.Pixels(0, glyph.Height() - 1));
    pixmap.setMask(QBitmap::fromImage(part.createMaskFromColor(key.rgb(), Qt::MaskInColor)));
    return pixmap;
}

} // namespace

std::unique_ptr<TBitmap> MakeOKButtonGlyph() {
    auto glyph = std::make_unique<TBitmap>(2 * kGlyphSize, kGlyphSize);
    TCanvas* canvas = glyph->Canvas();
    canvas->Brush.SetColor(kKeyColor);
    canvas->FillRect(TRect(0, 0, 2 * kGlyphSize, kGlyphSize));
    DrawCheck(canvas, 0, 0, clGreen);
    // Disabled: the shape in shadow grey over a white copy one pixel down
    // and right, the classic engraved look.
    DrawCheck(canvas, kGlyphSize + 1, 1, clWhite);
    DrawCheck(canvas, kGlyphSize, 0, clGray);
    return glyph;
}

TVQOKButton::TVQOKButton(QWidget* owner) : QPushButton(owner), FGlyph(MakeOKButtonGlyph()) {
    setText("OK");
    resize(85, 28);
    ShowGlyph();
    connect(this, &QPushButton::clicked, this, [this] { Click(); });
}

TVQOKButton::~TVQOKButton() = default;

void TVQOKButton::ShowGlyph() {
    QIcon icon;
    icon.addPixmap(GlyphImage(*FGlyph, 0), QIcon::Normal);
    icon.addPixmap(GlyphImage(*FGlyph, 1), QIcon::Disabled);
    setIcon(icon);
    setIconSize(QSize(kGlyphSize, kGlyphSize));
}

// A button with a modal result closes the dialog it stands on with it.
void TVQOKButton::Click() {
    if (FModalResult == mrNone) return;
    if (auto* dialog = qobject_cast<QDialog*>(window())) dialog->done(FModalResult);
}
