#pragma once
// What the tests of the real main window share: the default skin copied
// into a scratch folder, the window started on it, keys typed as Qt events.

#include "window/FMainFrm.h"

#include <Qt>

#include <memory>
#include <string>

class TStartEnvironment;

// A fresh scratch folder holding Skins/Default as shipped; the folder's path.
std::string CopyDefaultSkin(const std::string& scratchName);
// The window on the skins under base, activated when it started.
std::unique_ptr<TCalc> StartCalc(const std::string& base, TStartEnvironment& env);
// A key pressed and released on the window.
void TypeKey(TCalc& calc, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             const char* text = "");
