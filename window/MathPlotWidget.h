#pragma once
// A window's view of a TMathPlot: it sits at the plot's bounds on its parent
// and shows the plot's canvas. The plot draws itself without a window; this
// widget only asks it to paint and mirrors the picture.

#include <QWidget>

class QPaintEvent;
class TMathPlot;

class TMathPlotWidget : public QWidget {
public:
    // Borrows plot, which must outlive the widget, and takes its OnRepaint.
    explicit TMathPlotWidget(TMathPlot& plot, QWidget* parent = nullptr);
    ~TMathPlotWidget() override;
    TMathPlotWidget(const TMathPlotWidget&) = delete;
    TMathPlotWidget& operator=(const TMathPlotWidget&) = delete;

    TMathPlot& Plot() const { return FPlot; }
    // Follows the plot's bounds and visibility, lets it paint and shows the
    // picture. Runs from the event loop after every repaint the plot asks
    // for; call it to bring the view up to date at once.
    void Refresh();

protected:
    // Shows the canvas as it stands: the plot's painting, which may show a
    // message box, never runs inside a paint event.
    void paintEvent(QPaintEvent* event) override;

private:
    void PlotChanged();

    TMathPlot& FPlot;
    bool FPending = false;
    bool FPainting = false;
};
