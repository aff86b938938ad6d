#pragma once
// TxGauge: a progress gauge, a bar filled in proportion to a value between
// a minimum and a maximum, with the percentage in the middle in two colours
// (one over the bar, one over the rest). It paints itself through the
// platform canvas into a bitmap that the widget shows.
//
// The proportion is computed in 64-bit integers, exact for any 32-bit range:
// 53 of 100 is 53 %, and 300 of 360 fills 300/360 of the bar to the pixel.

#include "platform/Graphics.h"

#include <QWidget>

#include <cstdint>

enum TGaugeBorders { gbNone, gbSingle, gbSunken, gbDeepSunken, gbRaised };

class TxGauge : public QWidget {
public:
    explicit TxGauge(QWidget* parent = nullptr);

    std::int32_t MinValue() const { return FMinValue; }
    std::int32_t MaxValue() const { return FMaxValue; }
    std::int32_t Progress() const { return FProgress; }
    // A minimum above the maximum becomes the maximum, a maximum below the
    // minimum the minimum; the progress follows into the range.
    void SetMinValue(std::int32_t value);
    void SetMaxValue(std::int32_t value);
    // Clamped to the range.
    void SetProgress(std::int32_t value);

    bool ShowText() const { return FShowText; }
    void SetShowText(bool show);
    TGaugeBorders Border() const { return FBorder; }
    void SetBorder(TGaugeBorders border);
    TColor BarForeColor() const { return FBarForeColor; }
    void SetBarForeColor(TColor color);
    TColor BarBackColor() const { return FBarBackColor; }
    void SetBarBackColor(TColor color);
    // The text over the background, and over the bar.
    TColor TextForeColor() const { return FTextForeColor; }
    void SetTextForeColor(TColor color);
    TColor TextBackColor() const { return FTextBackColor; }
    void SetTextBackColor(TColor color);
    TFont& Font() { return FFont; }

    // The whole percent done (100 for an empty range), and the bar's width
    // in pixels on a client of the given width.
    int PercentDone() const;
    int BarWidth(int clientWidth) const;
    // The gauge's picture at the widget's size.
    void PaintTo(TBitmap& bitmap) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    template <class T>
    void Set(T& field, T value) {
        if (field == value) return;
        field = value;
        update();
    }
    void DrawBorder(TCanvas& canvas, int width, int height) const;

    std::int32_t FMinValue = 0;
    std::int32_t FMaxValue = 100;
    std::int32_t FProgress = 0;
    bool FShowText = true;
    TGaugeBorders FBorder = gbSunken;
    TColor FBarForeColor = clHighlight;
    TColor FBarBackColor = clBtnFace;
    TColor FTextForeColor = clHighlight;
    TColor FTextBackColor = clBtnFace;
    TFont FFont;
};
