#pragma once
// The About box: the editor's picture, its name and the OK button. The
// frame shows it modally and deletes it afterwards.

#include "platform/Graphics.h"

#include <QDialog>

#include <memory>

class QLabel;
class TVQOKButton;

// The picture on the left of the About box: a calculator with a brush
// painting its face, 64 x 96 pixels.
std::unique_ptr<TBitmap> MakeAboutPicture();

class TAbout : public QDialog {
public:
    // Caption "About", client area 275 x 168, fixed size, no minimise or
    // maximise box; the dialog centres itself on its owner when shown.
    explicit TAbout(QWidget* owner);
    ~TAbout() override;

    // The form's controls, owned by the form.
    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    TVQOKButton* OKButton = nullptr;
};
