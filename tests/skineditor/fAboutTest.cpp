/*
 * Checks the about box and its OK button against fixed expectations. The generated button glyph
 * and about picture are examined pixel by pixel, and then the widgets built from them are checked
 * for text, size, layout, focus and closing. The glyph tests rely on one strip holding two 16 x 16
 * images side by side, with the bottom-left pixel of each image giving its key colour.
 */
#include "skineditor/fAbout.h"

#include "platform/QtBridge.h"
#include "skineditor/VQOKButton.h"
#include "tests/TestSupport.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <gtest/gtest.h>

#include <set>

namespace {

// The pixels of one 16 x 16 image of the glyph that are not its key colour.
std::set<TColor> InkOf(const TBitmap& glyph, int index) {
    // The bottom-left pixel of the image is taken as its key colour. For index 1 the key is read
    // at (16, 15) and columns 16 to 31 are scanned.
    const TColor key = glyph.Pixels(index * 16, 15);
    std::set<TColor> ink;
    for (int y = 0; y < 16; ++y)
        for (int x = index * 16; x < index * 16 + 16; ++x)
            if (glyph.Pixels(x, y) != key) ink.insert(glyph.Pixels(x, y));
    return ink;
}

TEST(TVQOKButton, GlyphHoldsANormalAndADisabledImageOnOneKeyColour) {
    const auto glyph = MakeOKButtonGlyph();
    ASSERT_EQ(glyph->Width(), 32);
    ASSERT_EQ(glyph->Height(), 16);
    // Both images must share one key colour, read at each image's own bottom-left pixel.
    EXPECT_EQ(glyph->Pixels(0, 15), glyph->Pixels(16, 15));
    EXPECT_EQ(InkOf(*glyph, 0), std::set<TColor>{clGreen});
    // The normal image is drawn in green only, and the disabled one in gray and white only.
    EXPECT_EQ(InkOf(*glyph, 1), (std::set<TColor>{clGray, clWhite}));
}

TEST(TVQOKButton, IsAnOkButtonWithTwoGlyphs) {
    TVQOKButton button(nullptr);
    EXPECT_EQ(button.text(), "OK");
    EXPECT_EQ(button.width(), 85);
    EXPECT_EQ(button.height(), 28);
    EXPECT_EQ(button.Kind(), bkOK);
    EXPECT_EQ(button.ModalResult(), mrOk);
    EXPECT_EQ(button.NumGlyphs(), 2);
    EXPECT_EQ(button.Cursor(), crDefault);
    // The icon shows the glyph's images, with the key colour left out.
    const QImage normal = button.icon().pixmap(16, 16, QIcon::Normal).toImage();
    const QImage disabled = button.icon().pixmap(16, 16, QIcon::Disabled).toImage();
    ASSERT_EQ(normal.size(), QSize(16, 16));
    // A fully transparent bottom-left pixel shows that the key colour became transparency in the
    // icon.
    EXPECT_EQ(qAlpha(normal.pixel(0, 15)), 0);
    EXPECT_NE(normal, disabled);
}

TEST(TAbout, PictureIsDrawnInItsSize) {
    const auto picture = MakeAboutPicture();
    ASSERT_EQ(picture->Width(), 64);
    ASSERT_EQ(picture->Height(), 96);
    std::set<TColor> colours;
    for (int y = 0; y < picture->Height(); ++y)
        for (int x = 0; x < picture->Width(); ++x)
            colours.insert(picture->Pixels(x, y));
    // At least five distinct colours show that the picture holds a drawing and not a flat fill.
    EXPECT_GE(colours.size(), 5u);
}

TEST(TAbout, ShowsNameVersionAndPicture) {
    TAbout about(nullptr);
    EXPECT_EQ(about.windowTitle(), "About");
    EXPECT_EQ(about.size(), QSize(275, 168));
    // Equal minimum and maximum sizes mean the box cannot be resized.
    EXPECT_EQ(about.minimumSize(), about.maximumSize());
    EXPECT_FALSE(about.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(about.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(about.windowFlags() & Qt::WindowContextHelpButtonHint);
    EXPECT_EQ(about.Label1->text(), "VQ Skin Editor v.1.0");
    EXPECT_EQ(about.Label2->text(), "for VQ Calculator");
    EXPECT_TRUE(about.Label1->alignment() & Qt::AlignHCenter);
    EXPECT_TRUE(about.Label2->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(about.Image1->pixmap().size(), QSize(64, 96));
    // Everything stands inside the client area, the picture left of the texts.
    for (QWidget* w : {static_cast<QWidget*>(about.Image1), static_cast<QWidget*>(about.Label1),
                       static_cast<QWidget*>(about.Label2), static_cast<QWidget*>(about.OKButton)})
        EXPECT_TRUE(about.rect().contains(w->geometry())) << w->metaObject()->className();
    EXPECT_LE(about.Image1->geometry().right(), about.Label1->geometry().left());
    // The rendered box is saved as a test artifact, and the result of the save is not checked.
    about.grab().save(QString::fromStdString(ArtifactPath("about-box.png")));
}

TEST(TAbout, OkButtonHasTheFocusAndClosesWithOk) {
    QWidget owner;
    owner.setGeometry(100, 100, 600, 400);
    owner.show();
    TAbout about(&owner);
    about.show();
    // Processing events lets the show and the focus change take effect before focus is checked.
    QApplication::processEvents();
    EXPECT_EQ(about.focusWidget(), about.OKButton);
    // Centred on its owner.
    EXPECT_LE((about.geometry().center() - owner.geometry().center()).manhattanLength(), 2);
    about.OKButton->click();
    // Clicking OK both hides the box and sets its result to mrOk.
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.result(), mrOk);
}

} // namespace
