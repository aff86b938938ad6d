/*
 * Builds the About box. It draws the box's 64 x 96 picture on a bitmap in code: a dark rounded
 * body, a green LCD with one line of text, a grid of keys, and a brush on top. The constructor
 * then places the OK button, the picture and two centred labels at fixed positions in a fixed 275
 * x 168 client area. The picture is turned into a pixmap once, when the dialog is built.
 */
#include "skineditor/fAbout.h"

#include "platform/QtBridge.h"
#include "skineditor/VQOKButton.h"

#include <QLabel>
#include <QPixmap>

namespace {

constexpr int kClientWidth = 275;
constexpr int kClientHeight = 168;
constexpr int kPictureWidth = 64;
constexpr int kPictureHeight = 96;
constexpr int kPictureLeft = 16;
constexpr int kPictureTop = 24;
// The texts and the button stand centred right of the picture.
constexpr int kTextLeft = kPictureLeft + kPictureWidth + 8;
// With the 275-wide client, the text column starts at x = 88 and is 179 wide, which leaves an
// 8-pixel margin on each side of it.
constexpr int kTextWidth = kClientWidth - kTextLeft - 8;

void DrawKeys(TCanvas* canvas) {
    canvas->Pen.SetColor(clBlack);
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 4; ++col) {
            // Draws five rows of four keys starting at (10, 38), 11 pixels apart across and 10
            // down. Only the top row gets the orange colour.
            const int x = 10 + col * 11, y = 38 + row * 10;
            canvas->Brush.SetColor(row == 0 ? RGB(200, 80, 40) : RGB(210, 210, 210));
            canvas->Rectangle(x, y, x + 9, y + 8);
        }
}

// A brush leaning on the calculator's right side, wet with the LCD's colour.
void DrawBrush(TCanvas* canvas) {
    canvas->Pen.SetColor(RGB(120, 70, 20));
    // Three strokes, each one pixel further left, make the handle three pixels thick.
    for (int d = 0; d < 3; ++d) {
        canvas->MoveTo(62 - d, 30);
        canvas->LineTo(48 - d, 74);
    }
    canvas->Pen.SetColor(clGray);
    canvas->Brush.SetColor(clSilver);
    canvas->Rectangle(44, 72, 50, 80);
    canvas->Pen.SetColor(RGB(60, 110, 60));
    canvas->Brush.SetColor(RGB(150, 190, 120));
    canvas->Ellipse(42, 78, 50, 92);
}

} // namespace

std::unique_ptr<TBitmap> MakeAboutPicture() {
    auto picture = std::make_unique<TBitmap>(kPictureWidth, kPictureHeight);
    TCanvas* canvas = picture->Canvas();
    canvas->Brush.SetColor(clBtnFace);
    // The picture is filled with the button face first, so its corners outside the rounded body
    // match the dialog's background.
    canvas->FillRect(TRect(0, 0, kPictureWidth, kPictureHeight));
    // Body and LCD.
    canvas->Pen.SetColor(clBlack);
    canvas->Brush.SetColor(RGB(60, 64, 72));
    canvas->RoundRect(4, 4, 56, 94, 10, 10);
    canvas->Brush.SetColor(RGB(170, 200, 140));
    canvas->Rectangle(9, 10, 51, 32);
    canvas->Pen.SetColor(RGB(40, 60, 40));
    canvas->MoveTo(13, 25);
    canvas->LineTo(47, 25);
    DrawKeys(canvas);
    // The brush is drawn after the keys so that its ferrule and tip cover the lower keys of the
    // right-hand column.
    DrawBrush(canvas);
    return picture;
}

TAbout::TAbout(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setWindowTitle("About");
    setFixedSize(kClientWidth, kClientHeight);

    // The OK button comes first: it is the first in the tab order.
    OKButton = new TVQOKButton(this);
    // The 85-wide button is centred in the text column: x = 88 + (179 - 85) / 2 = 135.
    OKButton->move(kTextLeft + (kTextWidth - OKButton->width()) / 2, 120);
    OKButton->setDefault(true);

    Image1 = new QLabel(this);
    Image1->setPixmap(QPixmap::fromImage(ToQImage(*MakeAboutPicture())));
    Image1->setGeometry(kPictureLeft, kPictureTop, kPictureWidth, kPictureHeight);

    Label1 = new QLabel("VQ Skin Editor v.1.0", this);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setGeometry(kTextLeft, 40, kTextWidth, 20);
    Label2 = new QLabel("for VQ Calculator", this);
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setGeometry(kTextLeft, 64, kTextWidth, 20);
}

TAbout::~TAbout() = default;
