/*
 * Saves the division-by-zero, overflow and invalid flags raised before a guard or run, clears them
 * for the work inside, and raises the saved ones again on leaving.
 */
#include "platform/FloatGuard.h"

#include <cfenv>

static constexpr int kWatched = FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID;

TFloatGuard::TFloatGuard() : FSaved(std::fetestexcept(kWatched)) {
    std::feclearexcept(kWatched);
}

TFloatGuard::~TFloatGuard() {
    if (FSaved != 0) std::feraiseexcept(FSaved);
}

void TFloatGuard::Check() {
    const int raised = std::fetestexcept(kWatched);
    if (raised == 0) return;
    std::feclearexcept(kWatched);
    // Division by zero wins over overflow, and both over an invalid operation, when several flags
    // were raised.
    if (raised & FE_DIVBYZERO) throw EZeroDivide();
    if (raised & FE_OVERFLOW) throw EOverflow();
    throw EInvalidOp();
}

// Testing the flags costs less than clearing them: clear only raised ones.
TFloatRun::TFloatRun() : FSaved(std::fetestexcept(kWatched)), FOuter(FActive) {
    if (FSaved != 0) std::feclearexcept(kWatched);
    FActive = true;
}

TFloatRun::~TFloatRun() {
    FActive = FOuter;
    // Only the outermost run clears what was raised inside it; a nested run leaves those flags to
    // the outer run's Clean.
    if (!FOuter && std::fetestexcept(kWatched) != 0) std::feclearexcept(kWatched);
    if (FSaved != 0) std::feraiseexcept(FSaved);
}

bool TFloatRun::Clean() const {
    return std::fetestexcept(kWatched) == 0;
}
