#pragma once
// What the fuzz targets share: compiling draws the formula, a history entry
// may be drawn again, and drawing text needs a Qt application object; the
// readers that write files write them without flushing to the disk.

#include "platform/FileIO.h"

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

// Whole-file writes leave their flushes out, for the life of the process,
// through the file layer's seam: a fuzz run's files need not outlast a power
// cut, and with them a run did a twentieth of the inputs a second.
inline void LeaveFlushesOut() {
    SetFileFault([](TFileStep, const std::string&) { return kLeaveFlushOut; });
}
