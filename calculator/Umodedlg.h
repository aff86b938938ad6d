#pragma once
// The "SET MODE" dialog the mode key opens: operating mode, display
// precision, angle measure, stay on top and graphics in the algebraic mode.
// The main window fills it before it opens (SetSettings) and reads it after
// it closed with OK (GetSettings); CANCL leaves the settings as they were
// given. The number base is carried through unchanged.

#include "calculator/Ucalcdialog.h"
#include "calculator/Ucalclinks.h"
#include "skin/Uactions.h"
#include "values/Umathtypes.h"

#include <cstdint>

class TCalcModeDlg : public TCalcDialog, public TSettingsLink {
public:
    // Name "ModeDlg"; mode algebraic, base HEX, radians, precision unset.
    explicit TCalcModeDlg(TCalcWindow* owner);

    // The controls show the settings (an unset precision shows 3); then
    // the dialog's own activation.
    void Activate() override;
    // With OK the controls' choices become the settings; a choice list with
    // no item chosen keeps its setting.
    void Close() override;

    TSettingsLink* GetSettingsLink() override { return this; }
    void SetSettings(const TCalcSettings& settings) override;
    TCalcSettings GetSettings() const override;

    TCalcComboBox* ModeChoice() const { return FModeBox; }
    TCalcComboBox* PrecisionChoice() const { return FPrecisionBox; }
    TCalcComboBox* AngleChoice() const { return FAngleBox; }
    TCalcCheckBox* StayOnTopBox() const { return FStayOnTopBox; }
    TCalcCheckBox* GraphicsBox() const { return FGraphicsBox; }

private:
    TCalcComboBox* FModeBox;
    TCalcComboBox* FPrecisionBox;
    TCalcComboBox* FAngleBox;
    TCalcCheckBox* FStayOnTopBox;
    TCalcCheckBox* FGraphicsBox;

    std::uint8_t FMode = mdAlgebraic;
    std::uint8_t FBase = nbHEX; // shown nowhere, carried through
    std::uint8_t FAngle = amRadian;
    bool FStayOnTop = false;
    bool FGraphics = false;
    int FPrecision = -1; // 0..9; -1 until set
};
