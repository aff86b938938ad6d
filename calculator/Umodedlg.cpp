/*
 * Builds the mode dialog's labels, three choice lists and two check boxes, and moves settings
 * between its fields and those controls. SetSettings and GetSettings copy fields only. Activate
 * pushes the fields into the controls, and Close, on OK, pulls them back. List positions turn into
 * codes through the code tables, so each table's order must match its list's item order.
 */
#include "calculator/Umodedlg.h"

#include <array>
#include <initializer_list>

namespace {

// The codes behind the choice lists' items, in list order.
constexpr std::array<std::uint8_t, 3> kModeCodes = {mdAlgebraic, mdRPN, mdStandard};
// Index 0 is " Radian " and index 1 is " Degree ", as in the angle list the constructor builds.
constexpr std::array<std::uint8_t, 2> kAngleCodes = {amRadian, amDegree};
constexpr int kDefaultPrecision = 3;

// Returns -1 when the code is not in the table. The combo box receives that -1 as its item index.
template <size_t N>
int IndexOf(const std::array<std::uint8_t, N>& codes, std::uint8_t code) {
    for (size_t i = 0; i < N; ++i)
        if (codes[i] == code) return static_cast<int>(i);
    return -1;
}

TStringList Items(std::initializer_list<const char*> texts) {
    TStringList list;
    for (const char* text : texts)
        list.Add(text);
    return list;
}

} // namespace

TCalcModeDlg::TCalcModeDlg(TCalcWindow* owner) : TCalcDialog("SET MODE", owner) {
    const TStringList modes = Items({" Algebra ", " RPN     ", " Stand.  "});
    const TStringList digits =
        Items({" 0 ", " 1 ", " 2 ", " 3 ", " 4 ", " 5 ", " 6 ", " 7 ", " 8 ", " 9 "});
    const TStringList angles = Items({" Radian ", " Degree "});
    Add<TCalcLabel>(2, 14, this, "Operating mode:");
    FModeBox = Add<TCalcComboBox>(110, 10, this, &modes);
    Add<TCalcLabel>(2, 29, this, "Precision:");
    FPrecisionBox = Add<TCalcComboBox>(110, 25, this, &digits);
    Add<TCalcLabel>(2, 44, this, "Angle measure:");
    FAngleBox = Add<TCalcComboBox>(110, 40, this, &angles);
    FStayOnTopBox = Add<TCalcCheckBox>(2, 59, this, " Stay on top");
    FGraphicsBox = Add<TCalcCheckBox>(2, 78, this, " Allow graphics in Algebra");
    FName = "ModeDlg";
}

void TCalcModeDlg::SetSettings(const TCalcSettings& settings) {
    FMode = settings.Mode;
    FBase = settings.Base;
    FAngle = static_cast<std::uint8_t>(settings.Angle); // amDegree 0, amRadian 1
    FPrecision = settings.Precision;
    FStayOnTop = settings.StayOnTop;
    FGraphics = settings.Graphics;
}

TCalcSettings TCalcModeDlg::GetSettings() const {
    TCalcSettings settings;
    settings.Mode = FMode;
    settings.Base = FBase;
    settings.Angle = static_cast<TAngleMeasure>(FAngle);
    settings.Precision = FPrecision;
    settings.StayOnTop = FStayOnTop;
    settings.Graphics = FGraphics;
    return settings;
}

void TCalcModeDlg::Activate() {
    // A mode or angle none of the items stands for shows no item.
    FModeBox->SetItemIndex(IndexOf(kModeCodes, FMode));
    // The field itself is changed, so GetSettings returns 3 after an activation even if the dialog
    // is cancelled.
    if (FPrecision == -1) FPrecision = kDefaultPrecision;
    FPrecisionBox->SetItemIndex(FPrecision);
    FAngleBox->SetItemIndex(IndexOf(kAngleCodes, FAngle));
    FStayOnTopBox->SetChecked(FStayOnTop);
    FGraphicsBox->SetChecked(FGraphics);
    TCalcDialog::Activate();
}

void TCalcModeDlg::Close() {
    // Only close result 1 copies the controls back. Any other result leaves the fields as
    // SetSettings gave them.
    if (FCloseResult == 1) {
        // A list with no item chosen keeps its setting: no index ever reads
        // outside the code tables.
        const int mode = FModeBox->ItemIndex();
        if (mode >= 0) FMode = kModeCodes[static_cast<size_t>(mode)];
        if (FPrecisionBox->ItemIndex() >= 0) FPrecision = FPrecisionBox->ItemIndex();
        const int angle = FAngleBox->ItemIndex();
        if (angle >= 0) FAngle = kAngleCodes[static_cast<size_t>(angle)];
        FStayOnTop = FStayOnTopBox->Checked();
        FGraphics = FGraphicsBox->Checked();
    }
    // The base class closes the dialog in both cases.
    TCalcDialog::Close();
}
