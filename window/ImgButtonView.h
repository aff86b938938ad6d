#pragma once
// A form's view of a TImgButton. The button itself needs no window; this
// widget only shows it and hands it the mouse.

#include "calculator/ImgButton.h"

#include <QWidget>

class QPaintEvent;

// The widget that shows a picture button on a form (its parent, which owns
// it): it stands at the button's bounds, paints what the button shows and
// forwards the mouse to it.
class TImgButtonView : public QWidget {
public:
    explicit TImgButtonView(QWidget* parent);
    ~TImgButtonView() override;

    TImgButton& Button() { return FButton; }
    const TImgButton& Button() const { return FButton; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Follow(bool now);

    TImgButton FButton;
};
