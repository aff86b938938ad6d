#pragma once
// A control that shows a Windows bitmap file, used by the skin window for
// the background picture: stretched, its size sets the zoom.
//
// Opening reads the file once and decodes it with the platform's bitmap
// reader, which checks every header field against the file's size; the
// file is closed at once, so another program may change or delete it while
// the viewer shows it (the skin writer closes the viewer, rewrites the file
// and opens it again). Painting scales the decoded pixels by the nearest
// pixel, only over the part of the control that is painted.

#include "platform/Graphics.h"
#include "platform/MouseEvents.h"
#include "platform/SysUtils.h"
#include "platform/Types.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

using TBMPFilename = AnsiString;

class TBigBitmapViewer : public QWidget {
public:
    using TNotifyEvent = std::function<void(TBigBitmapViewer* sender)>;
    using TMouseEvent = std::function<void(TBigBitmapViewer* sender, TMouseButton button,
                                           TShiftState shift, int x, int y)>;
    using TMouseMoveEvent =
        std::function<void(TBigBitmapViewer* sender, TShiftState shift, int x, int y)>;

    // 150 x 150, not active, no file.
    explicit TBigBitmapViewer(QWidget* owner = nullptr);
    ~TBigBitmapViewer() override;

    void Open() { SetActive(true); }
    void Close() { SetActive(false); }
    bool Active() const { return FActive; }
    // Opening a file that cannot be read or decoded raises Exception
    // ("Failed to open " + name, "Bitmap image is not valid") and leaves
    // the viewer as it was.
    void SetActive(bool value);

    const TBMPFilename& Filename() const { return FFilename; }
    // Only while not active (else Exception "Not on an active big bitmap
    // viewer"); does not open the file.
    void SetFilename(const TBMPFilename& name);

    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    bool Stretch() const { return FStretch; }
    void SetStretch(bool value);
    bool Centre() const { return FCentre; }
    void SetCentre(bool value);

    // What the last opened file declares: its size (the row count also for
    // a top-down file) and its colour count, 0 for depths without a colour
    // table and never more than the bit count allows.
    int Colours() const { return FColours; }
    int BitmapWidth() const { return FBitmapWidth; }
    int BitmapHeight() const { return FBitmapHeight; }
    // The colour table of a file of 3 to 256 colours, empty otherwise.
    const std::vector<TColor>& Palette() const { return FPalette; }

    // Where the picture goes: the whole control when stretched, else the
    // picture's own size, centred (halves cut toward zero) or at (0, 0).
    TRect DestRect() const;

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void OpenViewer();
    void CloseViewer();
    void GetBitmapPalette(const TBitmapFileFormat& format);
    void Changes();
    void UpdateOpacity();

    TBMPFilename FFilename;
    std::vector<TColor> FPalette;
    std::unique_ptr<TBitmap> FBitmap; // the decoded pixels while active
    int FBitmapWidth = 0;
    int FBitmapHeight = 0;
    int FColours = 0;
    bool FCentre = false;
    bool FStretch = false;
    bool FAutoSize = false;
    bool FActive = false;
    bool FPressed = false; // a left press inside, for the click
};
