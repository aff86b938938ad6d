#pragma once
// Floating-point faults without traps: a guard clears the flags, the
// computation runs, and Check raises the math error when division by zero,
// overflow or an invalid operation happened meanwhile.

#include "platform/SysUtils.h"

class EMathError : public Exception {
public:
    using Exception::Exception;
};
class EZeroDivide : public EMathError {
public:
    EZeroDivide() : EMathError("Floating point division by zero") {}
    // A zero divisor found before dividing, with the finder's own text.
    explicit EZeroDivide(AnsiString message) : EMathError(std::move(message)) {}
};
class EOverflow : public EMathError {
public:
    EOverflow() : EMathError("Floating point overflow") {}
};
class EInvalidOp : public EMathError {
public:
    EInvalidOp() : EMathError("Invalid floating point operation") {}
};

class TFloatGuard {
public:
    TFloatGuard();  // clears the three flags
    ~TFloatGuard(); // puts back the flags that were raised before the guard
    TFloatGuard(const TFloatGuard&) = delete;
    TFloatGuard& operator=(const TFloatGuard&) = delete;
    // Raises EZeroDivide, EOverflow or EInvalidOp for a flag raised since the
    // guard began (or since the last Check), and clears it.
    void Check();

private:
    int FSaved;
};

// One guard around a whole run of operations: while it lives, FloatChecked
// on its thread computes without a guard of its own (clearing and testing
// the flags per operation costs more than most operations), and Clean tells
// at the end whether any flag was raised meanwhile. A caller whose run is
// not clean redoes the work under the per-operation guards, which then
// raise the error each operation raises. A run inside a run leaves the
// flags raised in it to the outer run, whose caller then redoes its work.
class TFloatRun {
public:
    TFloatRun();  // clears the three flags and defers the guards
    ~TFloatRun(); // the guards as before; the flags as they were before the run
    TFloatRun(const TFloatRun&) = delete;
    TFloatRun& operator=(const TFloatRun&) = delete;
    // No flag raised since the run began.
    bool Clean() const;

    static bool Active() { return FActive; }

private:
    int FSaved;
    bool FOuter;
    static inline thread_local bool FActive = false;
};

// Runs f under a guard and returns its result, or raises the math error;
// inside a TFloatRun it only runs f.
template <class F>
auto FloatChecked(F&& f) -> decltype(f()) {
    if (TFloatRun::Active()) {
        auto result = f();
        asm volatile("" : : "g"(&result) : "memory");
        return result;
    }
    TFloatGuard guard;
    auto result = f();
    // The compiler does not see the flags as an effect of the arithmetic:
    // keep it from moving the computation past the test.
    asm volatile("" : : "g"(&result) : "memory");
    guard.Check();
    return result;
}
