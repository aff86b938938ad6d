#pragma once
// What the fuzz targets share: compiling draws the formula, a history entry
// may be drawn again, and drawing text needs a Qt application object.

#include <QGuiApplication>

#include <clocale>
#include <cstdlib>
#include <memory>

// Makes the offscreen application once, for the life of the process.
inline void StartOffscreenApplication(const char* programName) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char* argv[] = {const_cast<char*>(programName), nullptr};
    static std::unique_ptr<QGuiApplication> application =
        std::make_unique<QGuiApplication>(argc, argv);
    std::setlocale(LC_NUMERIC, "C"); // Qt set it from the user's locale
}
