#pragma once
// Gives a form the face and outline of a picture: once its background
// picture is set, the form loses its border, takes the picture's size,
// paints the picture as its background and is cut to the picture's
// non-transparent pixels. The transparent colour is the picture's
// bottom-right pixel, so a skin chooses it by painting that corner.

#include "platform/Graphics.h"
#include "platform/SysUtils.h"
#include "platform/Types.h"

#include <memory>
#include <vector>

class QWidget;

// The outline of a picture of width W and height H: row by row from the
// top, each run of pixels that differ from the transparent colour as the
// rectangle (start, y, end, y + 1), a run still open at the row's end
// ending at W. Empty for an empty picture, and for one with no run at all.
std::vector<TRect> PictureRegion(const TBitmap& picture);

class TFormShaper {
public:
    // owner: the form to shape, a top-level window that must outlive the
    // shaper (so a form keeps its shaper as a member). With any other
    // owner, or none, the shaper only keeps the picture. The form's
    // border and size are kept, to come back when the picture is emptied
    // and when the shaper goes.
    explicit TFormShaper(QWidget* owner);
    ~TFormShaper();
    TFormShaper(const TFormShaper&) = delete;
    TFormShaper& operator=(const TFormShaper&) = delete;

    const TBitmap& BkgndBitmap() const { return FBkgndBitmap; }
    // Copies the picture (null empties it) and shapes the form by it.
    void SetBkgndBitmap(const TBitmap* picture);
    // The same, taking the picture's pixels instead of copying them; the
    // picture is left empty.
    void SetBkgndBitmap(TBitmap&& picture);
    // Loads the picture from a bitmap file and shapes the form by it;
    // raises Exception when the file cannot be read, changing nothing.
    void LoadBkgndBitmap(const AnsiString& fileName);

    // Shapes the form by the picture as it stands: an empty picture gives
    // back the form's border, size and whole outline.
    void BkgndBitmapChange();

private:
    class TPainter;
    struct TSaved;

    TBitmap FBkgndBitmap;
    std::unique_ptr<TSaved> FSaved; // null unless the owner is a form
    std::unique_ptr<TPainter> FPainter;
};
