// VQCalc's entry: one instance, the installation checked, the one window.
//
// "vqcalc --register FOLDER" is the installer's step instead: it records
// FOLDER as the installation path for the user and ends (1 when it could
// not).

#include "calculator/Ustart.h"
#include "platform/Clipboard.h"
#include "platform/CodePage.h"
#include "platform/Dialogs.h"
#include "platform/ExitRequests.h"
#include "platform/FileDialogs.h"
#include "platformui/Application.h"
#include "window/FMainFrm.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstring>
#include <exception>

namespace {

int Register(const char* folder) {
    AnsiString mainPath;
    if (!FolderAsSystemText(folder, mainPath)) {
        std::fprintf(stderr,
                     "vqcalc: the folder %s has characters outside code page 1250, which VQCalc "
                     "keeps its paths in; install it in a folder whose name has none\n",
                     folder);
        return 1;
    }
    try {
        RegisterInstallation(mainPath);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vqcalc: %s\n", e.what());
        return 1;
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--register") == 0) return Register(argv[2]);

    TApplication app(argc, argv);
    // The window may hide in the tray; only closing it ends the program.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    const auto service = CreateQtMessageService();
    SetMessageService(service.get());
    const auto clipboard = CreateQtClipboardService();
    SetClipboardService(clipboard.get());
    const auto fileDialogs = CreateQtFileDialogService();
    SetFileDialogService(fileDialogs.get());

    TSystemStartEnvironment env;
    HandleException([&] {
        AnsiString mainPath;
        if (!CheckInstallation(env, mainPath)) return;
        SetApplicationTitle(DefaultModelName());
        const TCalcStartup startup{mainPath, CommandLineOf(argc, argv), WorkingDirectory()};
        TCalc calc(startup, env);
        if (!calc.Started()) return;
        calc.OnClose = [&app] { app.Terminate(); };
        // A kill, Ctrl+C or a logout closes the window as the user does, so
        // the state is written; the session's end writes it at once, and so
        // does the end of the display. After a signal or the display's end
        // nobody may answer a box: what the save says goes to standard
        // error.
        TExitRequests exits;
        exits.OnSignal = [&calc] { calc.EndBySignal(); };
        exits.OnSessionEnd = [&calc] { calc.SaveState(); };
        exits.OnAbruptEnd = [&calc] {
            // No box can show on the dead connection from here on.
            SetMessageService(nullptr);
            calc.SaveStateAtEnd();
        };
        calc.show();
        app.Run();
        // The state is written while the ending signals are still caught: a
        // second Ctrl+C during the close must not end the program unsaved.
        calc.FormDestroy();
    });
    SetFileDialogService(nullptr);
    SetClipboardService(nullptr);
    SetMessageService(nullptr);
    return 0;
}
