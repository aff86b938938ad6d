// The plot control placed in a window: the widget paints what the control
// draws and follows its bounds.

#include "window/MathPlotWidget.h"

#include "formula/MathParser.h"
#include "formula/MathPlot.h"
#include "platform/Dialogs.h"
#include "platform/QtBridge.h"

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

// Builds a plot that draws "X" in red on white through its own parser. messages is declared first,
// so it is constructed before the parser and plot and destroyed after them.
struct TPlotInWindow {
    TPlotInWindow() {
        plot.SetParser(&parser);
        plot.SetColor(clWhite);
        plot.GetPen()->SetColor(clRed);
        plot.SetFunction("X");
    }
    TScopedMessageRecorder messages;
    TMathParser parser;
    TMathPlot plot;
};

QImage Shown(QWidget& widget) {
    // The grab is converted to RGB32 before it is compared with the images made by ToQImage.
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

TEST(MathPlotWidget, ShowsThePlotAndFollowsItsBounds) {
    TPlotInWindow w;
    TMathPlotWidget widget(w.plot);
    // The plot's default bounds, which the widget takes on at construction.
    EXPECT_EQ(widget.geometry(), QRect(10, 10, 70, 70));
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.plot.GetPlotted());
    QImage shown = Shown(widget);
    EXPECT_EQ(shown, ToQImage(w.plot.GetCanvasBitmap()));
    // The red diagonal of y = X runs through the plot area, which sits 3 pixels inside the widget.
    // For example, k = 0 gives (35, 35) and k = 31 gives (66, 4).
    for (int k = -31; k <= 31; ++k)
        ASSERT_EQ(shown.pixel(3 + 32 + k, 3 + 32 - k), qRgb(255, 0, 0)) << k;

    w.plot.SetBounds(20, 30, 90, 50);
    w.plot.ZoomIn();
    QCoreApplication::processEvents();
    EXPECT_EQ(widget.geometry(), QRect(20, 30, 90, 50));
    shown = Shown(widget);
    EXPECT_EQ(shown, ToQImage(w.plot.GetCanvasBitmap()));
    // The pixel on row 3 in the vertical axis's column, found from GetXOrigin plus the 3-pixel
    // inset, must be black.
    EXPECT_EQ(shown.pixel(3 + w.plot.GetXOrigin(), 3), qRgb(0, 0, 0)) << "the vertical axis";
}

TEST(MathPlotWidget, PlotErrorsShowOutsideThePaintEventAndOnce) {
    TPlotInWindow w;
    // "(X" does not compile, so plotting it produces an error message.
    w.plot.SetFunction("(X");
    TMathPlotWidget widget(w.plot);
    Shown(widget);
    // The first paint has already run inside grab, yet no message may be recorded while painting.
    EXPECT_TRUE(w.messages.Entries.empty()) << "no box from within a paint event";
    for (int i = 0; i < 3; ++i) {
        w.plot.Repaint();
        QCoreApplication::processEvents();
        Shown(widget);
    }
    // Three more repaints still leave exactly one recorded message.
    EXPECT_EQ(w.messages.Messages(), std::vector<AnsiString>{"Math parser compile error!"});
}

TEST(MathPlotWidget, HidesWithThePlotOnItsParent) {
    TPlotInWindow w;
    QWidget parent;
    // The widget is a child of parent, so it is shown with the parent and destroyed with it.
    TMathPlotWidget* widget = new TMathPlotWidget(w.plot, &parent);
    parent.resize(200, 200);
    parent.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(widget->isVisible());
    // The widget's visibility follows SetVisible only after the pending events are processed.
    w.plot.SetVisible(false);
    QCoreApplication::processEvents();
    EXPECT_FALSE(widget->isVisible());
    w.plot.SetVisible(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(widget->isVisible());
}
