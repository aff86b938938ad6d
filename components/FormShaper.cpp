/*
 * Shapes a top-level window by a bitmap. PictureRegion turns the picture's non-transparent pixels
 * into one-row rectangles, and BkgndBitmapChange joins them into the window's mask after dropping
 * the border and resizing the window to the picture. The constructor records the window's border
 * and size in TSaved and hooks TPainter, an event filter that draws the picture before each paint.
 * Emptying the picture, or destroying the shaper, puts the saved border, size and whole outline
 * back.
 */
#include "components/FormShaper.h"

#include "platform/QtBridge.h"

#include <QEvent>
#include <QImage>
#include <QObject>
#include <QPainter>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QWidget>

#include <utility>

std::vector<TRect> PictureRegion(const TBitmap& picture) {
    std::vector<TRect> runs;
    if (picture.Empty()) return runs;
    const int w = picture.Width();
    const int h = picture.Height();
    // Example with T as the transparent colour: a row T O O T O gives the runs (1, y, 3, y + 1)
    // and (4, y, 5, y + 1). The last run is closed by the check after the row's loop.
    const TColor transparent = picture.Pixels(w - 1, h - 1);
    for (int y = 0; y < h; ++y) {
        const TColor* row = picture.ScanLine(y);
        int start = -1;
        for (int x = 0; x < w; ++x) {
            const bool opaque = row[x] != transparent;
            if (opaque && start < 0) {
                start = x;
            } else if (!opaque && start >= 0) {
                runs.emplace_back(start, y, x, y + 1);
                start = -1;
            }
        }
        if (start >= 0) runs.emplace_back(start, y, w, y + 1);
    }
    return runs;
}

namespace {

// Changing the border of a shown window hides it: show it again.
void SetFrameless(QWidget* form, bool frameless) {
    // Returning here when nothing changes avoids setWindowFlag, which would hide the window for no
    // reason.
    if (form->windowFlags().testFlag(Qt::FramelessWindowHint) == frameless) return;
    const bool shown = form->isVisible();
    form->setWindowFlag(Qt::FramelessWindowHint, frameless);
    if (shown) form->show();
}

} // namespace

// What the form looked like before it was shaped.
struct TFormShaper::TSaved {
    // A QPointer reads as null once the form is destroyed, so a shaper that outlives its form
    // restores and reshapes nothing.
    QPointer<QWidget> Form;
    bool Frameless = false;
    QSize ClientSize;
};

// Paints the picture as the form's background: before each paint of the
// form, so that the form's own painting and its children come on top.
class TFormShaper::TPainter : public QObject {
public:
    explicit TPainter(QWidget* form) : FForm(form) {
        if (FForm) FForm->installEventFilter(this);
    }
    ~TPainter() override {
        if (FForm) FForm->removeEventFilter(this);
    }

    void SetPicture(const TBitmap& picture) { FImage = ToQImage(picture); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched == FForm && !FImage.isNull()) {
            QPainter painter(FForm.data());
            painter.drawImage(0, 0, FImage);
        }
        // Returning false lets the paint event go on to the form, whose own painting then lands on
        // top of the picture.
        return false;
    }

private:
    QPointer<QWidget> FForm;
    QImage FImage;
};

TFormShaper::TFormShaper(QWidget* owner) {
    // Any other owner leaves both FSaved and FPainter null. BkgndBitmapChange tests FSaved before
    // it uses FPainter, and that test is what keeps FPainter from being used while null.
    if (owner && owner->isWindow()) {
        FSaved = std::make_unique<TSaved>();
        FSaved->Form = owner;
        FSaved->Frameless = owner->windowFlags().testFlag(Qt::FramelessWindowHint);
        FSaved->ClientSize = owner->size();
        FPainter = std::make_unique<TPainter>(owner);
    }
}

TFormShaper::~TFormShaper() {
    // The filter goes first, so repaints after the restore no longer draw the picture.
    FPainter.reset();
    if (!FSaved || !FSaved->Form) return;
    QWidget* form = FSaved->Form;
    form->clearMask();
    form->resize(FSaved->ClientSize);
    SetFrameless(form, FSaved->Frameless);
}

void TFormShaper::SetBkgndBitmap(const TBitmap* picture) {
    // Passing BkgndBitmap() itself skips the copy but still reshapes the form.
    if (picture != &FBkgndBitmap) FBkgndBitmap.Assign(picture);
    BkgndBitmapChange();
}

void TFormShaper::SetBkgndBitmap(TBitmap&& picture) {
    if (&picture != &FBkgndBitmap) FBkgndBitmap.TakeFrom(picture);
    BkgndBitmapChange();
}

void TFormShaper::LoadBkgndBitmap(const AnsiString& fileName) {
    // Loading into a local first leaves the current picture as it was when the load raises.
    TBitmap picture;
    picture.LoadFromFile(fileName);
    SetBkgndBitmap(std::move(picture));
}

void TFormShaper::BkgndBitmapChange() {
    if (!FSaved || !FSaved->Form) return;
    QWidget* form = FSaved->Form;
    FPainter->SetPicture(FBkgndBitmap);
    if (FBkgndBitmap.Empty()) {
        SetFrameless(form, FSaved->Frameless);
        form->resize(FSaved->ClientSize);
        form->clearMask();
    } else {
        SetFrameless(form, true);
        form->resize(FBkgndBitmap.Width(), FBkgndBitmap.Height());
        // Runs come row by row from the top, so each one joins the
        // region at its end.
        QRegion region;
        for (const TRect& r : PictureRegion(FBkgndBitmap))
            region += QRect(r.Left, r.Top, r.Width(), r.Height());
        if (region.isEmpty())
            form->clearMask(); // no run at all: the whole window shows
        else
            form->setMask(region);
    }
    form->update();
}
