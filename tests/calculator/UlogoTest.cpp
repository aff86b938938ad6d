// The logo: black on white as shipped, recoloured pixel by pixel.

#include "calculator/Ulogo.h"
#include "platform/QtBridge.h"
#include "tests/TestSupport.h"

#include <QImage>
#include <gtest/gtest.h>

#include <map>

namespace {

// Counts how many pixels hold each colour, so recolouring can be checked by comparing counts
// before and after.
std::map<TColor, int> Census(const TBitmap& picture) {
    std::map<TColor, int> counts;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            ++counts[picture.Pixels(x, y)];
    return counts;
}

} // namespace

TEST(Logo, BlackOnWhite) {
    TBitmap logo;
    MakeLogo(logo);
    // A four-times enlarged PNG is saved as an artifact for looking at the logo; nothing checks
    // its contents.
    ToQImage(logo)
        .scaled(LogoWidth * 4, LogoHeight * 4)
        .save(QString::fromStdString(ArtifactPath("logo.png")));
    EXPECT_EQ(logo.Width(), LogoWidth);
    EXPECT_EQ(logo.Height(), LogoHeight);
    const auto counts = Census(logo);
    // Exactly two colours, black and white, with white the larger count and more than 500 black
    // pixels.
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_GT(counts.at(clBlack), 500);
    EXPECT_GT(counts.at(clWhite), counts.at(clBlack));
    // The corners are outside the rounded frame.
    EXPECT_EQ(logo.Pixels(0, 0), clWhite);
    EXPECT_EQ(logo.Pixels(LogoWidth - 1, LogoHeight - 1), clWhite);
}

TEST(Logo, RecolouredInOnePass) {
    TBitmap logo;
    MakeLogo(logo);
    const auto before = Census(logo);
    // A black paper must not turn into the ink afterwards.
    RecolorLogo(logo, clBlack, RGB(10, 200, 30));
    const auto after = Census(logo);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after.at(clBlack), before.at(clWhite));
    EXPECT_EQ(after.at(RGB(10, 200, 30)), before.at(clBlack));
}

TEST(Logo, OtherPixelsStay) {
    TBitmap logo(3, 1);
    logo.SetPixels(0, 0, clWhite);
    logo.SetPixels(1, 0, clBlack);
    logo.SetPixels(2, 0, RGB(1, 1, 1));
    // Only exact white and exact black are replaced; RGB(1,1,1) is near black but stays.
    RecolorLogo(logo, RGB(199, 211, 174), RGB(28, 36, 32));
    EXPECT_EQ(logo.Pixels(0, 0), RGB(199, 211, 174));
    EXPECT_EQ(logo.Pixels(1, 0), RGB(28, 36, 32));
    EXPECT_EQ(logo.Pixels(2, 0), RGB(1, 1, 1));
}
