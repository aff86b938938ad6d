#pragma once
// Properties that the class library's controls share.

// How a control lines itself up in its parent; the values of the class
// library.
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// What a modal form answers, set by the button that closes it; the values
// of the class library (those of the Windows dialog answers).
using TModalResult = int;
enum : TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2 };
