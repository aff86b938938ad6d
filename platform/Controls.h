#pragma once
// Properties that the class library's controls share.

// How a control lines itself up in its parent; the values of the class
// library.
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
