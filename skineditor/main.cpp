// VQSkinEd's entry: the frame window and the message loop. The editor keeps
// no settings of its own and reads no command line.

#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/FileDialogs.h"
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
        form.show();
        app.Run();
    });
    SetFileDialogService(nullptr);
    SetMessageService(nullptr);
    return 0;
}
