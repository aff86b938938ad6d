// VQSkinEd's entry: the frame window and the message loop. The editor keeps
// no settings of its own and reads no command line.

#include "platform/Dialogs.h"
#include "platform/ExitRequests.h"
#include "platform/FileDialogs.h"
#include "platformui/Application.h"
#include "skineditor/fMain.h"

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    const auto messages = CreateQtMessageService();
    SetMessageService(messages.get());
    const auto fileDialogs = CreateQtFileDialogService();
    SetFileDialogService(fileDialogs.get());

    HandleException([&] {
        SetApplicationTitle("VQ ViraZereor v.1.0");
        TMainForm form;
        // A kill, Ctrl+C or a closed terminal closes the frame as Exit does;
        // the end of the display asks nothing (nothing can be shown then),
        // so unsaved changes go with it.
        TExitRequests exits;
        exits.OnSignal = [&form] { form.ExitBySignal(); };
        form.EndAtOnce = [&exits] { exits.EndBySignal(); };
        form.show();
        app.Run();
    });
    SetFileDialogService(nullptr);
    SetMessageService(nullptr);
    return 0;
}
