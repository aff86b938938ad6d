#pragma once
// A window's view of a TLCDDisplay: it sits at the LCD's bounds on its
// parent and shows the LCD's canvas. The LCD itself needs no window; this
// widget only mirrors it.

#include <QWidget>

class QPaintEvent;
class TLCDDisplay;

class TLCDDisplayWidget : public QWidget {
public:
    // Borrows lcd, which must outlive the widget, and takes its OnChange.
    explicit TLCDDisplayWidget(TLCDDisplay& lcd, QWidget* parent = nullptr);
    ~TLCDDisplayWidget() override;
    TLCDDisplayWidget(const TLCDDisplayWidget&) = delete;
    TLCDDisplayWidget& operator=(const TLCDDisplayWidget&) = delete;

    TLCDDisplay& Display() const { return FLCD; }

protected:
    // The first paint lets the LCD draw itself; after that the canvas is
    // shown as it stands (it is off-screen and loses nothing when the
    // window is covered).
    void paintEvent(QPaintEvent* event) override;

private:
    void LCDChanged();

    TLCDDisplay& FLCD;
    bool FPainting = false;
};
