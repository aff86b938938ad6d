#pragma once
// The calculator's picture button. It has no picture of its own: it shows
// the part of the shared skin picture that lies under it, so at rest it is
// invisible on the window's background, and pressed it shows one of three
// looks. It carries the key and the action codes the skin binds to it.
//
// TImgButton is the button without a window: it composes what the control
// shows (Shown) and changes state on mouse events, so it is tested as it
// stands. TImgButtonView (ImgButtonView.h) is the widget that shows one on
// a form and forwards the mouse to it.

#include "platform/Graphics.h"
#include "platform/MouseEvents.h"
#include "platform/StatusBar.h"
#include "platform/SysUtils.h"
#include "platform/Types.h"

#include <functional>
#include <memory>

// A fixed underlying type, so that any number read from a skin is a value
// of it; numbers other than these count as ibRightDown.
enum TImgButtonKind : int { ibRightDown = 0, ibPushed = 1, ibHighlighted = 2 };

class TImgButton;
class TPopupMenu;
using TImgButtonEvent = std::function<void(TImgButton* sender)>;

class TImgButton {
public:
    // No picture, ibRightDown, bounds (20, 20, 20, 20).
    TImgButton();
    ~TImgButton();
    TImgButton(const TImgButton&) = delete;
    TImgButton& operator=(const TImgButton&) = delete;

    const AnsiString& Name() const { return FName; }
    void SetName(const AnsiString& name) { FName = name; }
    int Left() const { return FBounds.Left; }
    int Top() const { return FBounds.Top; }
    int Width() const { return FBounds.Width(); }
    int Height() const { return FBounds.Height(); }
    TRect BoundsRect() const { return FBounds; }
    // Moves the button and cuts its face again from the picture; negative
    // sizes count as 0.
    void SetBounds(int left, int top, int width, int height);

    // The shared picture (the window's background); borrowed.
    const TBitmap* Bitmap() const { return FBitmap; }
    void SetBitmap(const TBitmap* bitmap);
    // Optional; borrowed. Shows "Mouse Down" and "Mouse Up".
    TStatusBar* StatusBar() const { return FStatusBar; }
    void SetStatusBar(TStatusBar* statusBar);
    // Stored only; borrowed.
    TPopupMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TPopupMenu* menu) { FPopupMenu = menu; }

    // Virtual-key code bound to the button.
    int KeyAssigned() const { return FKeyAssigned; }
    void SetKeyAssigned(int key) { FKeyAssigned = key; }
    // Action codes of the shift states 0, 1 and 2; the fourth is spare.
    int Action_1() const { return FAction_1; }
    void SetAction_1(int code) { FAction_1 = code; }
    int Action_2() const { return FAction_2; }
    void SetAction_2(int code) { FAction_2 = code; }
    int Action_3() const { return FAction_3; }
    void SetAction_3(int code) { FAction_3 = code; }
    int Action_4() const { return FAction_4; }
    void SetAction_4(int code) { FAction_4 = code; }
    // Character typed in the ALPHA state.
    int Char() const { return FChar; }
    void SetChar(int ch) { FChar = ch; }

    bool Pressed() const { return FPressed; }
    // A change shows at once.
    void SetPressed(bool pressed);
    TImgButtonKind Kind() const { return FKind; }
    void SetKind(TImgButtonKind kind);

    int Tag() const { return FTag; }
    void SetTag(int tag) { FTag = tag; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool visible);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);
    // Stored only: the window keeps its own cursor.
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor cursor) { FCursor = cursor; }

    TImgButtonEvent OnClick;
    TImgButtonEvent OnMouseDown;
    TImgButtonEvent OnMouseUp;

    // The picture's pixels under the button less its last column and row:
    // (Width - 1) x (Height - 1); empty without a picture.
    const TBitmap& Face() const { return FFace; }
    // Concentric grey ellipses added to the picture in the highlighted
    // look; null unless Kind is ibHighlighted and the button is at least
    // 2 x 2 pixels.
    const TBitmap* HighlightMask() const { return FMask.get(); }

    // What the control shows: Width x Height pixels, composed from the
    // picture under the button and the pressed look; empty without a
    // picture (the window beneath shows through). Pixels outside the
    // picture are the form's colour (clBtnFace).
    const TBitmap& Shown();

    // Mouse events in the button's coordinates.
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void MouseMove(TShiftState shift, int x, int y);
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y);

    // Asks for the look to be composed again at the next showing.
    void Invalidate();
    // Composes the look and shows it at once.
    void Repaint();

    // Set by the window that shows the button: called after its bounds,
    // visibility or look changed; now says the look was composed at once (a
    // press), which the window shows at its next paint like any other change.
    std::function<void(bool now)> OnViewChange;

private:
    void Paint();
    void MakeHighlightMask();
    void MakeHighlight();
    void ViewChanged(bool now);

    AnsiString FName;
    TRect FBounds;
    const TBitmap* FBitmap = nullptr;
    TStatusBar* FStatusBar = nullptr;
    TPopupMenu* FPopupMenu = nullptr;
    int FKeyAssigned = 0;
    int FAction_1 = 0;
    int FAction_2 = 0;
    int FAction_3 = 0;
    int FAction_4 = 0;
    int FChar = 0;
    bool FPressed = false;
    TImgButtonKind FKind = ibRightDown;
    int FTag = 0;
    bool FVisible = true;
    bool FEnabled = true;
    TCursor FCursor = crDefault;
    TBitmap FFace;
    std::unique_ptr<TBitmap> FMask;
    TBitmap FShown;
    bool FShownValid = false;
};
