#pragma once
// What the mouse events of a control carry, and its cursor: plain values,
// so that controls without a window can take mouse events too.

enum TMouseButton { mbLeft, mbRight, mbMiddle };

// A set of the keys and buttons held during an event: flags or-ed together.
using TShiftState = unsigned;
enum : unsigned {
    ssShift = 1u << 0,
    ssAlt = 1u << 1,
    ssCtrl = 1u << 2,
    ssLeft = 1u << 3,
    ssRight = 1u << 4,
    ssMiddle = 1u << 5,
    ssDouble = 1u << 6,
};

// A cursor of the application's cursor list; crDefault is the window's own.
using TCursor = int;
constexpr TCursor crDefault = 0;
