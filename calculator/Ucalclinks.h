#pragma once
// Typed links from the dispatcher to what only some screens have. A screen
// offers a link by deriving from its interface and answering the matching
// accessor of TCalcObject (Ucalcobj.h) with itself; every accessor answers
// nullptr by default. The dispatcher finds a link by asking the screen in a
// slot, never by the screen's name or type, so no link needs a downcast.

#include "platform/SysUtils.h"
#include "values/Umathtypes.h"

#include <cstdint>

class TCalcHistory;
#include <utility>
#include <vector>

// The settings the mode dialog shows and gives back.
struct TCalcSettings {
    std::uint8_t Mode = 0; // mdRPN, mdAlgebraic, mdStandard; mdClear keeps the screen
    std::uint8_t Base = 0; // nbDEC, nbBIN, nbOCT, nbHEX (skin/Uactions.h)
    TAngleMeasure Angle = amRadian;
    int Precision = 5; // 0..9
    bool StayOnTop = false;
    bool Graphics = false; // "Allow graphics in Algebra"
};

// A screen that computes: the algebraic screen's formula component and the
// RPN screen's stack take the angle measure and the display precision.
class TComputeLink {
public:
    virtual ~TComputeLink() = default;
    virtual void SetAngleMeasure(TAngleMeasure angle) = 0;
    // 0..9; the dispatcher never passes another value.
    virtual void SetPrecision(int precision) = 0;
};

// The algebraic screen's variables, for the variables menu.
class TVariablesLink {
public:
    virtual ~TVariablesLink() = default;
    // Each variable in the list's order: its name in capitals and the text
    // of its value.
    virtual std::vector<std::pair<AnsiString, AnsiString>> GetVariables() const = 0;
};

// A screen with an input line that a name from the variables menu goes
// into (at the cursor, then the screen redraws).
class TNameInsertLink {
public:
    virtual ~TNameInsertLink() = default;
    virtual void InsertName(const AnsiString& name) = 0;
};

// The algebraic screen's "Allow graphics in Algebra".
class TGraphicsLink {
public:
    virtual ~TGraphicsLink() = default;
    virtual bool GetGraphics() const = 0;
    virtual void SetGraphics(bool on) = 0;
};

// The mode dialog: filled before it opens, read after it closed with OK.
class TSettingsLink {
public:
    virtual ~TSettingsLink() = default;
    virtual void SetSettings(const TCalcSettings& settings) = 0;
    virtual TCalcSettings GetSettings() const = 0;
};

// The algebraic screen's history: the state file's "History" block and the
// tape the exports write.
class THistoryLink {
public:
    virtual ~THistoryLink() = default;
    virtual TCalcHistory* GetHistory() = 0;
};

// The formula of the plot dialog (read when PLOT closed it) and of the
// plot screen (set before it opens).
class TPlotFunctionLink {
public:
    virtual ~TPlotFunctionLink() = default;
    virtual AnsiString GetPlotFunction() const = 0;
    virtual void SetPlotFunction(const AnsiString& function) = 0;
};
