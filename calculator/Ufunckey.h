#pragma once
// One soft key of the LCD's bottom row (the actions "btnF1" to "btnF6"):
// the label it shows and the action code it stands for.

#include "components/Uactions.h"
#include "platform/SysUtils.h"

#include <cstdint>
#include <utility>

class TFunctionKey {
public:
    TFunctionKey() = default;
    TFunctionKey(AnsiString label, std::uint8_t code) : Label(std::move(label)), Code(code) {}

    // No label and no action.
    void Clear();
    bool IsEmpty() const { return Label.empty() && Code == acNone; }

    AnsiString Label;
    std::uint8_t Code = acNone;
};
