/*
 * Test helpers for the main window: CopyDefaultSkin puts the default skin into a scratch folder,
 * StartCalc builds a TCalc on that folder, and TypeKey sends a press and then a release straight
 * to the window with sendEvent.
 */
#include "tests/window/WindowRig.h"

#include "calculator/Ustart.h"
#include "tests/TestSupport.h"

#include <QCoreApplication>
#include <QKeyEvent>

std::string CopyDefaultSkin(const std::string& scratchName) {
    const std::string base = ScratchDir(scratchName);
    CopyDefaultSkinTo(base + "/Skins/Default");
    return base;
}

std::unique_ptr<TCalc> StartCalc(const std::string& base, TStartEnvironment& env) {
    TCalcStartup startup;
    startup.MainPath = base;
    startup.WorkingDirectory = "/nonexistent";
    auto calc = std::make_unique<TCalc>(startup, env);
    // FormActivate runs only after a successful start. A failed start still returns the object, so
    // the caller can check Started().
    if (calc->Started()) calc->FormActivate();
    return calc;
}

void TypeKey(TCalc& calc, Qt::Key key, Qt::KeyboardModifiers modifiers, const char* text) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(&calc, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(&calc, &release);
}
