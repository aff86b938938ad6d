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

// Runs f under a guard and returns its result, or raises the math error.
template <class F>
auto FloatChecked(F&& f) -> decltype(f()) {
    TFloatGuard guard;
    auto result = f();
    // The compiler does not see the flags as an effect of the arithmetic:
    // keep it from moving the computation past the test.
    asm volatile("" : : "g"(&result) : "memory");
    guard.Check();
    return result;
}
