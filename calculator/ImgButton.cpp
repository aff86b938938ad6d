/*
 * Draws an image button cut out of a window's background picture. SetBounds copies the face from
 * the background at the button's place. Paint builds the shown image lazily: Shown repaints only
 * when Invalidate or Paint's own flag says the image is stale. Mouse down and mouse up toggle the
 * pressed state. When pressed, the button shows either the face shifted by one pixel, the same
 * face with a bevel, or the background brightened through an elliptical mask. Owners learn of
 * changes through OnViewChange, which gets true when the image has already been repainted.
 */
#include "calculator/ImgButton.h"

#include <algorithm>

namespace {

// Mask levels stay below this grey.
constexpr int kTopLevel = 60;
// Shown values never reach 255 in the highlighted look.
constexpr int kHighlightCap = 254;

// Adds the mask level to one channel. With mask 59, a channel of 100 becomes 159 and one of 200 is
// capped at 254; black mask pixels (level 0) change a channel only if it is 255, capping it at
// 254.
int Highlighted(int shown, int mask) {
    return std::min(shown + mask, kHighlightCap);
}

} // namespace

// ------------------------------------------------------------------ button

TImgButton::TImgButton() {
    SetBounds(20, 20, 20, 20);
}

TImgButton::~TImgButton() = default;

void TImgButton::SetBounds(int left, int top, int width, int height) {
    // Negative sizes are clamped to zero.
    width = std::max(width, 0);
    height = std::max(height, 0);
    FBounds = Bounds(left, top, width, height);
    // The face: the picture under the button less its last column and row.
    FFace.SetSize(0, 0);
    if (FBitmap && width > 1 && height > 1) {
        FFace.SetSize(width - 1, height - 1);
        TCanvas* face = FFace.Canvas();
        // Filled first, so any area that CopyRect leaves untouched shows clBtnFace.
        face->Brush.SetColor(clBtnFace);
        face->FillRect(TRect(0, 0, width - 1, height - 1));
        face->CopyRect(TRect(0, 0, width - 1, height - 1), FBitmap->Canvas(),
                       TRect(left, top, left + width - 1, top + height - 1));
    }
    // The mask depends on the size, so it is rebuilt here.
    if (FKind == ibHighlighted) MakeHighlightMask();
    Invalidate();
}

void TImgButton::SetBitmap(const TBitmap* bitmap) {
    if (bitmap == FBitmap) return;
    FBitmap = bitmap;
    // Re-cuts the face from the new picture at the unchanged place.
    SetBounds(Left(), Top(), Width(), Height());
}

void TImgButton::SetStatusBar(TStatusBar* statusBar) {
    if (statusBar == FStatusBar) return;
    FStatusBar = statusBar;
    if (FStatusBar) FStatusBar->SetSimplePanel(true);
}

void TImgButton::SetPressed(bool pressed) {
    if (pressed == FPressed) return;
    FPressed = pressed;
    // Repaints at once rather than invalidating, so listeners get now = true.
    Repaint();
}

void TImgButton::SetKind(TImgButtonKind kind) {
    // Any kind other than pushed or highlighted becomes ibRightDown.
    if (kind != ibPushed && kind != ibHighlighted) kind = ibRightDown;
    if (kind == FKind) return;
    FKind = kind;
    // Only the highlighted kind keeps a mask; other kinds free it.
    if (FKind == ibHighlighted)
        MakeHighlightMask();
    else
        FMask.reset();
    Invalidate();
}

void TImgButton::SetVisible(bool visible) {
    if (visible == FVisible) return;
    FVisible = visible;
    ViewChanged(false);
}

void TImgButton::SetEnabled(bool enabled) {
    if (enabled == FEnabled) return;
    FEnabled = enabled;
    ViewChanged(false);
}

// ------------------------------------------------------------------- looks

const TBitmap& TImgButton::Shown() {
    if (!FShownValid) Paint();
    return FShown;
}

void TImgButton::Invalidate() {
    FShownValid = false;
    ViewChanged(false);
}

void TImgButton::Repaint() {
    Paint();
    ViewChanged(true);
}

void TImgButton::ViewChanged(bool now) {
    if (OnViewChange) OnViewChange(now);
}

void TImgButton::Paint() {
    // Set first, so the early returns also leave the image marked valid.
    FShownValid = true;
    // 1. Without a picture the control draws nothing.
    if (!FBitmap) {
        FShown.SetSize(0, 0);
        return;
    }
    // 2. What lies under the control: the window's background picture.
    const int w = Width();
    const int h = Height();
    FShown.SetSize(w, h);
    TCanvas* c = FShown.Canvas();
    c->Brush.SetColor(clBtnFace);
    c->FillRect(TRect(0, 0, w, h));
    // The same place that SetBounds cut the face from.
    c->CopyRect(TRect(0, 0, w, h), FBitmap->Canvas(), Bounds(Left(), Top(), w, h));
    // 3. The face, in place at rest, one pixel right and down when pressed;
    // the highlighted look works on the background alone.
    const TRect face(0, 0, FFace.Width(), FFace.Height());
    if (!FPressed) {
        if (!FFace.Empty()) c->CopyRect(face, FFace.Canvas(), face);
        return;
    }
    if (FKind == ibHighlighted) {
        MakeHighlight();
        return;
    }
    if (!FFace.Empty()) c->CopyRect(TRect(1, 1, w, h), FFace.Canvas(), face);
    if (FKind == ibPushed) {
        c->Pen.SetStyle(psSolid);
        c->Pen.SetWidth(1);
        c->Pen.SetMode(pmCopy);
        c->Pen.SetColor(clBlack);
        // Black along the left and top, white along the bottom and right. For a 20 by 20 button
        // the black runs (0, 19) to (0, 0) to (20, 0).
        c->MoveTo(0, h - 1);
        c->LineTo(0, 0);
        c->LineTo(w, 0);
        c->Pen.SetColor(clWhite);
        c->MoveTo(1, h - 1);
        c->LineTo(w - 1, h - 1);
        c->LineTo(w - 1, 0);
    }
}

void TImgButton::MakeHighlightMask() {
    FMask.reset();
    const int w = Width();
    const int h = Height();
    // 1. Half sizes; a button narrower or lower than 2 pixels has no levels.
    const int w2 = w / 2;
    const int h2 = h / 2;
    const int m = std::min(w2, h2);
    // A 30 by 1 button has h2 = 0, so it gets no mask, and its pressed highlighted look is the
    // plain background.
    if (m == 0) return;
    auto mask = std::make_unique<TBitmap>(w, h);
    TCanvas* c = mask->Canvas();
    c->Brush.SetColor(clBlack);
    c->FillRect(TRect(0, 0, w, h));
    // 2. The rectangle shrinks faster along the longer side, so the
    // ellipses keep the button's proportions.
    const int step = std::max(kTopLevel / m, 1);
    // A 40 by 20 button has w2 = 20 and h2 = 10, so dx = 2 and dy = 1. A square gets 1 and 1.
    // Dividing by w2 is reached only when m > 0.
    const int dx = w2 < h2 ? 1 : w2 / h2;
    const int dy = w2 < h2 ? h2 / w2 : 1;
    // 3. Concentric ellipses from black at the edge towards grey 59.
    c->Pen.SetStyle(psSolid);
    c->Pen.SetWidth(1);
    TRect r(0, 0, w, h);
    // The loop also stops when the rectangle empties before reaching grey 60.
    for (int level = 0; level < kTopLevel && !r.IsEmpty(); level += step) {
        c->Pen.SetColor(RGB(level, level, level));
        c->Brush.SetColor(RGB(level, level, level));
        c->Ellipse(r);
        r = TRect(r.Left + dx, r.Top + dy, r.Right - dx, r.Bottom - dy);
    }
    FMask = std::move(mask);
}

void TImgButton::MakeHighlight() {
    if (!FMask) return;
    // The minimum keeps the loop inside both images if their sizes differ.
    const int w = std::min(FShown.Width(), FMask->Width());
    const int h = std::min(FShown.Height(), FMask->Height());
    for (int y = 0; y < h; ++y) {
        TColor* shown = FShown.ScanLine(y);
        const TColor* mask = FMask->ScanLine(y);
        for (int x = 0; x < w; ++x)
            shown[x] = RGB(Highlighted(GetRValue(shown[x]), GetRValue(mask[x])),
                           Highlighted(GetGValue(shown[x]), GetGValue(mask[x])),
                           Highlighted(GetBValue(shown[x]), GetBValue(mask[x])));
    }
}

// ------------------------------------------------------------------- mouse

void TImgButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // Ignores a press while already pressed, and any button other than the left one.
    if (FPressed || button != mbLeft) return;
    if (OnMouseDown) OnMouseDown(this);
    if (FStatusBar) FStatusBar->SetSimpleText("Mouse Down");
    SetPressed(true);
}

void TImgButton::MouseMove(TShiftState shift, int x, int y) {}

// The click fires wherever the mouse is released.
void TImgButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    // A release without a press is ignored. OnMouseUp and then OnClick run after the unpressed
    // look is repainted.
    if (!FPressed) return;
    if (FStatusBar) FStatusBar->SetSimpleText("Mouse Up");
    SetPressed(false);
    if (OnMouseUp) OnMouseUp(this);
    if (OnClick) OnClick(this);
}
