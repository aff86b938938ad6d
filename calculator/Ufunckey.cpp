#include "calculator/Ufunckey.h"

void TFunctionKey::Clear() {
    Label.clear();
    Code = acNone;
}
