// The gauge's arithmetic and its picture, grabbed from the widget.

#include "skineditor/xGauge.h"

#include "platform/QtBridge.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>

namespace {

constexpr TColor kBar = RGB(200, 0, 0);
constexpr TColor kBack = RGB(0, 0, 200);
constexpr TColor kTextOnBack = RGB(255, 255, 0);
constexpr TColor kTextOnBar = RGB(0, 255, 0);

// A gauge whose pixels show each part in a colour of its own.
struct TGaugeRig {
    TGaugeRig(std::int32_t minimum, std::int32_t maximum, std::int32_t progress, int width = 150) {
        Gauge.resize(width, 20);
        Gauge.SetBorder(gbNone);
        Gauge.SetShowText(false);
        Gauge.SetBarForeColor(kBar);
        Gauge.SetBarBackColor(kBack);
        Gauge.SetTextForeColor(kTextOnBack);
        Gauge.SetTextBackColor(kTextOnBar);
        Gauge.SetMinValue(minimum);
        Gauge.SetMaxValue(maximum);
        Gauge.SetMinValue(minimum);
        Gauge.SetProgress(progress);
    }
    // The widget's own picture, as the screen would show it.
    std::unique_ptr<TBitmap> Grab() {
        auto b = std::make_unique<TBitmap>();
        FromQImage(Gauge.grab().toImage(), *b);
        return b;
    }
    // The bar's end on row y: the first pixel that is not bar.
    int BarEnd() {
        const auto b = Grab();
        int x = 0;
        while (x < b->Width() && b->Pixels(x, 10) == kBar)
            ++x;
        return x;
    }
    TxGauge Gauge;
};

TEST(Gauge, BarLengthAndPercentAreExact) {
    const std::int32_t lo = std::numeric_limits<std::int32_t>::min();
    const std::int32_t hi = std::numeric_limits<std::int32_t>::max();
    struct TRow {
        const char* What;
        std::int32_t Min, Max, Progress;
        int Width, Bar, Percent;
    } rows[] = {
        {"half of 150 pixels", 0, 100, 50, 150, 75, 50},
        {"53 of 100", 0, 100, 53, 150, 79, 53},
        {"300 of 360", 0, 360, 300, 150, 125, 83},
        {"1 of 3 cuts toward zero", 0, 3, 1, 150, 50, 33},
        {"min = max is full", 7, 7, 7, 150, 150, 100},
        {"a range of 2^31", 0, hi, 1 << 30, 150, 75, 50},
        {"the whole int range, at its top", lo, hi, hi, 150, 150, 100},
        {"the whole int range, half way", lo, hi, 0, 150, 75, 50},
        {"progress below the range", 10, 20, -5, 150, 0, 0},
        {"progress above the range", 10, 20, 99, 150, 150, 100},
    };
    for (const TRow& r : rows) {
        TGaugeRig rig(r.Min, r.Max, r.Progress, r.Width);
        EXPECT_EQ(rig.Gauge.PercentDone(), r.Percent) << r.What;
        EXPECT_EQ(rig.Gauge.BarWidth(r.Width), r.Bar) << r.What;
        EXPECT_EQ(rig.BarEnd(), r.Bar) << r.What;
    }
}

TEST(Gauge, RangeSettersKeepTheOrder) {
    TxGauge g;
    g.SetProgress(60);
    g.SetMaxValue(-5); // below the minimum 0: becomes 0, and the progress with it
    EXPECT_EQ(g.MaxValue(), 0);
    EXPECT_EQ(g.Progress(), 0);
    g.SetMaxValue(100);
    g.SetMinValue(150); // above the maximum: becomes 100
    EXPECT_EQ(g.MinValue(), 100);
    EXPECT_EQ(g.Progress(), 100);
}

TEST(Gauge, TextInTwoColoursCentredInTheGauge) {
    TGaugeRig rig(0, 100, 50);
    rig.Gauge.SetShowText(true);
    const auto grabbed = rig.Grab();
    const TBitmap& b = *grabbed;
    TBitmap measure(1, 1);
    measure.Canvas()->Font.Assign(rig.Gauge.Font());
    const int tw = measure.Canvas()->TextWidth("50%"), th = measure.Canvas()->TextHeight("50%");
    const TRect cell((150 - tw) / 2, (20 - th) / 2, (150 - tw) / 2 + tw, (20 - th) / 2 + th);
    int onBar = 0, onBack = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 150; ++x) {
            const TColor p = b.Pixels(x, y);
            if (p == kBar || p == kBack) continue;
            ASSERT_TRUE(x >= cell.Left && x < cell.Right && y >= cell.Top && y < cell.Bottom)
                << "ink outside the text cell at " << x << "," << y;
            ASSERT_EQ(p, x < 75 ? kTextOnBar : kTextOnBack) << x << "," << y;
            (x < 75 ? onBar : onBack)++;
        }
    EXPECT_GT(onBar, 0);
    EXPECT_GT(onBack, 0);
}

TEST(Gauge, Borders) {
    TGaugeRig rig(0, 100, 0, 40);
    rig.Gauge.SetBorder(gbSunken);
    auto grabbed = rig.Grab();
    const TColor shadow = ColorToRGB(clBtnShadow), light = ColorToRGB(clBtnHighlight);
    EXPECT_EQ(grabbed->Pixels(0, 10), shadow); // left edge
    EXPECT_EQ(grabbed->Pixels(20, 0), shadow); // top edge
    EXPECT_EQ(grabbed->Pixels(39, 10), light); // right edge
    EXPECT_EQ(grabbed->Pixels(20, 19), light); // bottom edge
    EXPECT_EQ(grabbed->Pixels(20, 10), kBack); // inside untouched
    rig.Gauge.SetBorder(gbRaised);
    grabbed = rig.Grab();
    EXPECT_EQ(grabbed->Pixels(0, 10), light);
    EXPECT_EQ(grabbed->Pixels(39, 10), shadow);
    rig.Gauge.SetBorder(gbDeepSunken);
    grabbed = rig.Grab();
    EXPECT_EQ(grabbed->Pixels(1, 10), ColorToRGB(cl3DDkShadow));
    EXPECT_EQ(grabbed->Pixels(38, 10), ColorToRGB(clBtnFace));
    EXPECT_EQ(grabbed->Pixels(2, 10), kBack);
}

} // namespace
