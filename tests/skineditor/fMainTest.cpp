/*
 * Drives the editor's main frame through its project commands, with fakes in place of dialogs,
 * message boxes, process starts and the calculator probe. Each fixture test sends the registry to
 * its own scratch files and installs a window factory, so every project window is a
 * TFakeSkinWindow that records loads, saves and close questions. The signal and picture tests use
 * real skin windows on copies of the default skin. The signal tests check that a signal takes the
 * same route as Exit, that a second signal ends the program, and that a signal waits for any
 * dialog already running.
 */
#include "skineditor/fMain.h"

#include "platform/CodePage.h"
#include "platform/Dialogs.h"
#include "platform/FileDialogs.h"
#include "platform/Processes.h"
#include "platform/QtBridge.h"
#include "platform/Registry.h"
#include "skineditor/fSkinEd.h"
#include "tests/TestSupport.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A project window that records what the frame asks of it.
class TFakeSkinWindow : public QWidget, public TSkinWindow {
public:
    // The frame is held by reference, so it must outlive the window.
    explicit TFakeSkinWindow(TSkinFrame& frame) : FFrame(frame) {}

    QWidget* Widget() override { return this; }
    AnsiString GetFileName() const override { return FileName; }
    void SetFileName(const AnsiString& fileName) override { FileName = fileName; }
    void SetCaption(const AnsiString& caption) override { setWindowTitle(ToQString(caption)); }
    AnsiString GetCaption() const override { return FromQString(windowTitle()); }
    bool Modified() const override { return IsModified; }
    // A load failure is raised as an exception carrying the path, so the frame's error report can
    // be checked word for word.
    bool LoadSkin(const AnsiString& path) override {
        if (LoadFails) throw Exception("Cannot read " + path);
        Loaded.push_back(path);
        return true;
    }
    // Counts every close question, and answers Cancel when RefuseClose is set.
    bool CloseQuery() override {
        ++Asked;
        return !RefuseClose;
    }
    // Answered is true only while the enclosing widget closes, so a closeEvent reached during that
    // call accepts without asking.
    void CloseWithoutQuestion() override {
        Answered = true;
        parentWidget()->close();
        Answered = false;
    }
    bool SaveSkin(const AnsiString& path) override {
        Saved.push_back(path);
        return SaveResult;
    }

    // A file name of "?" marks a project that was never saved.
    AnsiString FileName = "?";
    bool IsModified = false;
    bool LoadFails = false;
    bool SaveResult = true;
    bool RefuseClose = false; // the close question answered Cancel
    std::vector<AnsiString> Loaded, Saved;
    int Asked = 0;
    bool Answered = false;

protected:
    // A refused question ignores the event and leaves the frame uninformed. An accepted close
    // reports to the frame first, so its menu and commands are updated before the window goes.
    void closeEvent(QCloseEvent* event) override {
        if (!Answered && !CloseQuery()) {
            event->ignore();
            return;
        }
        FFrame.WindowClosed(this);
        event->accept();
    }

private:
    TSkinFrame& FFrame;
};

class MainFormTest : public testing::Test {
protected:
    void SetUp() override {
        const std::string dir = ScratchDir(
            std::string("fMain-") + testing::UnitTest::GetInstance()->current_test_info()->name());
        // Each test gets its own registry files, so values written by one test cannot leak into
        // another.
        SetRegistryFileName(HKEY_LOCAL_MACHINE, dir + "/machine.ini");
        SetRegistryFileName(HKEY_CURRENT_USER, dir + "/user.ini");
        form = std::make_unique<TMainForm>();
        // Records every window the frame creates, and makes it fail its load when nextLoadFails is
        // set.
        form->WindowFactory = [this](TSkinFrame& frame) {
            auto window = std::make_unique<TFakeSkinWindow>(frame);
            made.push_back(window.get());
            if (nextLoadFails) window->LoadFails = true;
            return window;
        };
        form->CalculatorProbe = [this] { return calculatorRunning; };
    }
    void TearDown() override {
        // The form is destroyed while the registry files are still in place, and only then is the
        // redirection cleared.
        form.reset();
        SetRegistryFileName(HKEY_LOCAL_MACHINE, "");
        SetRegistryFileName(HKEY_CURRENT_USER, "");
    }

    static void Install(const AnsiString& mainPath) {
        TRegistry registry;
        registry.SetRootKey(HKEY_CURRENT_USER);
        ASSERT_TRUE(registry.OpenKey("\\SOFTWARE\\VQ Calculator", true));
        registry.WriteString("MainPath", mainPath);
    }
    TFakeSkinWindow* New() { return static_cast<TFakeSkinWindow*>(form->NewProject()); }
    // The entries of the Window menu after Next, Previous and the separator.
    std::vector<QAction*> Entries() const {
        const QList<QAction*> all = form->miWindow->actions();
        // This assumes the menu always has at least its three fixed actions.
        return std::vector<QAction*>(all.begin() + 3, all.end());
    }
    static void Close(TFakeSkinWindow* window) {
        window->parentWidget()->close();
        // Runs pending deferred deletions so the closed sub-window is really gone before the
        // caller checks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::vector<QAction*> ProjectCommands() const {
        return {form->miSave, form->miSaveAs, form->miClose, form->miTest,
                form->tbSave, form->tbSaveAs, form->tbTest};
    }

    TScopedMessageRecorder messages;
    TScopedFileDialogRecorder dialogs;
    TScopedProcessRecorder processes;
    std::unique_ptr<TMainForm> form;
    std::vector<TFakeSkinWindow*> made;
    bool nextLoadFails = false;
    bool calculatorRunning = false;
};

TEST_F(MainFormTest, TwoNewProjectsAreNumberedAndOnlyTheActiveOneIsChecked) {
    TFakeSkinWindow* first = New();
    TFakeSkinWindow* second = New();
    // New projects are numbered in order of creation and get no file name.
    EXPECT_EQ(first->GetCaption(), "[Project 1]");
    EXPECT_EQ(second->GetCaption(), "[Project 2]");
    EXPECT_EQ(first->GetFileName(), "?");
    const std::vector<QAction*> entries = Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]->text(), "[Project 1]");
    EXPECT_EQ(entries[1]->text(), "[Project 2]");
    EXPECT_FALSE(entries[0]->isChecked());
    // Only the newest window, which is the active one, has its menu entry checked.
    EXPECT_TRUE(entries[1]->isChecked());
    EXPECT_EQ(form->ActiveProject(), second);

    // The first window active again, as when the user clicks it.
    form->WindowActivated(first);
    EXPECT_TRUE(entries[0]->isChecked());
    EXPECT_FALSE(entries[1]->isChecked());
    // Its entry shows the second again.
    entries[1]->trigger();
    EXPECT_EQ(form->ActiveProject(), second);
    EXPECT_FALSE(entries[0]->isChecked());
    EXPECT_TRUE(entries[1]->isChecked());
}

TEST_F(MainFormTest, ClosingTheLastWindowSwitchesTheProjectCommandsOff) {
    for (QAction* command : ProjectCommands())
        EXPECT_FALSE(command->isEnabled()) << command->objectName().toStdString();
    TFakeSkinWindow* first = New();
    TFakeSkinWindow* second = New();
    for (QAction* command : ProjectCommands())
        EXPECT_TRUE(command->isEnabled()) << command->objectName().toStdString();

    // Closing one of two windows keeps the commands on and makes the other window active.
    Close(second);
    EXPECT_EQ(Entries().size(), 1u);
    for (QAction* command : ProjectCommands())
        EXPECT_TRUE(command->isEnabled()) << command->objectName().toStdString();
    EXPECT_EQ(form->ActiveProject(), first);

    form->miClose->trigger();
    // miClose closes the active window, and its deletion is deferred until posted events run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Entries().empty());
    EXPECT_TRUE(form->MdiArea()->subWindowList().isEmpty());
    for (QAction* command : ProjectCommands())
        EXPECT_FALSE(command->isEnabled()) << command->objectName().toStdString();
    for (QAction* command : {form->miNew, form->miOpen, form->tbNew, form->tbOpen})
        EXPECT_TRUE(command->isEnabled());
}

TEST_F(MainFormTest, SaveOfANewProjectAsksForAName) {
    TFakeSkinWindow* window = New();
    // The recorder's default answer cancels, so the save fails and nothing is written.
    EXPECT_FALSE(form->SaveProject(window));
    ASSERT_NE(dialogs.Last(), nullptr);
    EXPECT_EQ(dialogs.Last()->Kind, TFileDialogRecorder::fdSave);
    EXPECT_EQ(dialogs.Last()->Options.Title, "Zapisz plik...");
    EXPECT_EQ(dialogs.Last()->Options.Filter, "VQ Calculator Skin File|*.csk");
    EXPECT_EQ(dialogs.Last()->Options.DefaultExt, "csk");
    EXPECT_TRUE(dialogs.Last()->Options.OverwritePrompt);
    EXPECT_EQ(window->GetFileName(), "?");
    EXPECT_TRUE(window->Saved.empty());

    // An accepted save dialog gives the name, the caption and the write target.
    dialogs.Answer = {true, "/home/u/Blue.csk", 1};
    EXPECT_TRUE(form->SaveProject(window));
    EXPECT_EQ(window->GetFileName(), "/home/u/Blue.csk");
    EXPECT_EQ(window->GetCaption(), "/home/u/Blue.csk");
    EXPECT_EQ(window->Saved, std::vector<AnsiString>{"/home/u/Blue.csk"});
    // Named now: the next Save asks nothing and reports the writer's result.
    window->SaveResult = false;
    EXPECT_FALSE(form->SaveProject(window));
    // Only two dialogs were recorded over three saves, because the named project saved without
    // asking.
    EXPECT_EQ(dialogs.Entries.size(), 2u);
}

TEST_F(MainFormTest, SaveAsRenamesOnlyAfterTheWriteSucceeded) {
    TFakeSkinWindow* window = New();
    window->FileName = "/home/u/Old.csk";
    dialogs.Answer = {true, "/home/u/New.csk", 1};
    window->SaveResult = false;
    form->miSaveAs->trigger();
    EXPECT_EQ(dialogs.Last()->Options.Title, "Zapisz plik jako...");
    // The write was attempted under the new name but failed, so the old name is kept.
    EXPECT_EQ(window->Saved, std::vector<AnsiString>{"/home/u/New.csk"});
    EXPECT_EQ(window->GetFileName(), "/home/u/Old.csk");

    window->SaveResult = true;
    form->miSaveAs->trigger();
    EXPECT_EQ(window->GetFileName(), "/home/u/New.csk");
    EXPECT_EQ(window->GetCaption(), "/home/u/New.csk");
}

TEST_F(MainFormTest, OpenLoadsTheChosenFileIntoANewWindow) {
    // With the dialog cancelled, no window is created.
    EXPECT_FALSE(form->OpenProject()); // cancelled
    EXPECT_TRUE(made.empty());
    EXPECT_EQ(dialogs.Last()->Kind, TFileDialogRecorder::fdOpen);
    // The title holds a non-ASCII character, so it is compared in its code-page form.
    EXPECT_EQ(dialogs.Last()->Options.Title, Utf8ToAnsi("Otwórz plik..."));
    EXPECT_EQ(dialogs.Last()->Options.Filter, SkinFileFilter);

    dialogs.Answer = {true, "/home/u/my skins/Red.csk", 1};
    EXPECT_TRUE(form->OpenProject());
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->Loaded, std::vector<AnsiString>{"/home/u/my skins/Red.csk"});
    EXPECT_EQ(made[0]->GetFileName(), "/home/u/my skins/Red.csk");
    EXPECT_EQ(made[0]->GetCaption(), "/home/u/my skins/Red.csk");
    ASSERT_EQ(Entries().size(), 1u);
    EXPECT_EQ(Entries()[0]->text(), "/home/u/my skins/Red.csk");
}

TEST_F(MainFormTest, AnOpenThatCannotReadTheFileLeavesNoWindow) {
    // The half-filled window stayed open and listed.
    dialogs.Answer = {true, "/home/u/Broken.csk", 1};
    nextLoadFails = true;
    // The exception from LoadSkin is reported as the only message, and no window or menu entry
    // survives.
    EXPECT_FALSE(form->OpenProject());
    EXPECT_TRUE(form->MdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(Entries().empty());
    EXPECT_FALSE(form->miSave->isEnabled());
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0], "Cannot read /home/u/Broken.csk");
}

TEST_F(MainFormTest, ANameOutsideTheCodePageIsRefused) {
    // What the dialog makes of a name with characters code page 1250 lacks.
    dialogs.Answer = {true, "/home/u/" + Utf8ToAnsi("\u6f22") + ".csk", 1};
    // Opening is refused with an error box, and no window is created.
    EXPECT_FALSE(form->OpenProject());
    EXPECT_TRUE(made.empty());
    ASSERT_EQ(messages.Count(TMessageRecorder::rkMessageBox), 1);
    EXPECT_EQ(messages.Last(TMessageRecorder::rkMessageBox)->Flags,
              static_cast<unsigned>(MB_ICONERROR));

    TFakeSkinWindow* window = New();
    // Save with the same dialog answer is refused too, and the project stays unnamed and
    // unwritten.
    EXPECT_FALSE(form->SaveProject(window));
    EXPECT_EQ(window->GetFileName(), "?");
    EXPECT_TRUE(window->Saved.empty());
}

TEST_F(MainFormTest, TestStartsTheCalculatorOnTheSkinFileAsOneArgument) {
    Install("/opt/vq calc");
    TFakeSkinWindow* window = New();
    // Each path holds spaces, quotes or characters a shell treats specially. Each must reach the
    // program unchanged as its single argument.
    const char* const paths[] = {
        "/home/u/my skins/Blue skin.csk",
        "/home/u/it's \"quoted\"/Skin.csk",
        "/home/u/a;b/Skin.csk",
        "/home/u/$(touch pwned)/`id`.csk",
    };
    for (const char* path : paths) {
        processes.Starts.clear();
        window->FileName = path;
        form->miTest->trigger();
        ASSERT_EQ(processes.Starts.size(), 1u) << path;
        // The program is the installed MainPath with /vqcalc appended, and it runs with MainPath
        // as its working directory.
        EXPECT_EQ(processes.Last()->Program, "/opt/vq calc/vqcalc");
        EXPECT_EQ(processes.Last()->Arguments, std::vector<AnsiString>{path});
        EXPECT_EQ(processes.Last()->WorkingDir, "/opt/vq calc");
    }
    EXPECT_TRUE(messages.Entries.empty());
}

TEST_F(MainFormTest, TestOfAnUnsavedProjectAsksFirst) {
    Install("/opt/vq");
    struct Case {
        const char* Name;
        bool Modified;
        AnsiString FileName;
        int Answer;
        bool DialogAccepts;
        bool Starts;
    };
    // A named, modified project answered Yes is saved under its name without any dialog, so
    // DialogAccepts does not matter there. A never-saved project answered Yes needs the save
    // dialog, and starts only when that dialog is accepted.
    const Case cases[] = {
        {"modified, No", true, "/home/u/Blue.csk", IDNO, false, false},
        {"modified, Cancel", true, "/home/u/Blue.csk", IDCANCEL, false, false},
        {"modified, Yes", true, "/home/u/Blue.csk", IDYES, false, true},
        {"never saved, No", false, "?", IDNO, true, false},
        {"never saved, Yes, name cancelled", false, "?", IDYES, false, false},
        {"never saved, Yes, named", false, "?", IDYES, true, true},
    };
    for (const Case& c : cases) {
        TFakeSkinWindow* window = New();
        window->IsModified = c.Modified;
        window->FileName = c.FileName;
        messages.Clear();
        messages.Answer = c.Answer;
        processes.Starts.clear();
        dialogs.Answer = {c.DialogAccepts, "/home/u/Named.csk", 1};
        // In every case exactly one confirmation box is shown.
        form->TestProject();
        ASSERT_EQ(messages.Count(TMessageRecorder::rkMessageBox), 1) << c.Name;
        const auto* question = messages.Last(TMessageRecorder::rkMessageBox);
        EXPECT_EQ(question->Text,
                  "Before test you should save your project.\nDo you want save your project now?");
        EXPECT_EQ(question->Caption, "Confirm save");
        EXPECT_EQ(question->Flags, static_cast<unsigned>(MB_ICONQUESTION | MB_YESNOCANCEL));
        EXPECT_EQ(processes.Starts.size(), c.Starts ? 1u : 0u) << c.Name;
        // A save happened exactly when the calculator started.
        EXPECT_EQ(!window->Saved.empty(), c.Starts) << c.Name;
    }
}

TEST_F(MainFormTest, TestWithoutTheCalculatorsKeyShowsItsMessage) {
    TFakeSkinWindow* window = New();
    window->FileName = "/home/u/Blue.csk";
    // The first pass has no key at all. The second pass has the key with an empty MainPath, and it
    // gives the same error.
    for (bool emptyValue : {false, true}) {
        if (emptyValue) Install("");
        messages.Clear();
        form->TestProject();
        ASSERT_EQ(messages.Entries.size(), 1u);
        EXPECT_EQ(messages.Entries[0].Text, "Key [\\Software\\VQ Calculator] not found!");
        EXPECT_EQ(messages.Entries[0].Caption, "Error!");
        EXPECT_EQ(messages.Entries[0].Flags, static_cast<unsigned>(MB_ICONERROR));
        EXPECT_TRUE(processes.Starts.empty());
    }
}

TEST_F(MainFormTest, TestReadsTheMachinesKeyFirst) {
    Install("/home/u/vq");
    {
        TRegistry registry;
        registry.SetRootKey(HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(registry.OpenKey("\\SOFTWARE\\VQ Calculator", true));
        // The machine key is written with a trailing slash, beside the user key installed above.
        registry.WriteString("MainPath", "/opt/vq/");
    }
    New()->FileName = "/home/u/Blue.csk";
    form->TestProject();
    ASSERT_EQ(processes.Starts.size(), 1u);
    // The machine key wins over the user key. Its trailing slash is kept in the program path but
    // dropped from the working directory.
    EXPECT_EQ(processes.Last()->Program, "/opt/vq/vqcalc");
    EXPECT_EQ(processes.Last()->WorkingDir, "/opt/vq");
}

TEST_F(MainFormTest, TestReportsARunningCalculatorAndAFailedStart) {
    Install("/opt/vq");
    New()->FileName = "/home/u/Blue.csk";
    calculatorRunning = true;
    // The probe reports a running calculator, so nothing is started and one message is shown.
    form->TestProject();
    EXPECT_TRUE(processes.Starts.empty());
    ASSERT_EQ(messages.Entries.size(), 1u);
    EXPECT_NE(messages.Entries[0].Text.find("already running"), AnsiString::npos);

    // A start that failed went unreported.
    calculatorRunning = false;
    messages.Clear();
    processes.Result = false;
    processes.Error = "No such file";
    // A failed start shows the process error text in an error box.
    form->TestProject();
    ASSERT_EQ(messages.Entries.size(), 1u);
    EXPECT_NE(messages.Entries[0].Text.find("No such file"), AnsiString::npos);
    EXPECT_EQ(messages.Entries[0].Flags, static_cast<unsigned>(MB_ICONERROR));
}

TEST_F(MainFormTest, ExitStopsAtAWindowThatStaysOpen) {
    form->show();
    TFakeSkinWindow* first = New();
    TFakeSkinWindow* second = New();
    TFakeSkinWindow* third = New();
    second->RefuseClose = true;
    form->miExit->trigger();
    // All three windows stay listed. The first and second were each asked once, and the third was
    // never asked, because asking stopped at the refusal.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The windows before the one that stayed were closed already.
    EXPECT_TRUE(form->isVisible());
    ASSERT_EQ(form->MdiArea()->subWindowList().size(), 3);
    EXPECT_EQ(first->Asked, 1);
    EXPECT_EQ(second->Asked, 1);
    EXPECT_EQ(third->Asked, 0);
    EXPECT_TRUE(form->miTest->isEnabled());

    second->RefuseClose = false;
    // With nothing refused, a second Exit closes every window and hides the frame.
    form->miExit->trigger();
    EXPECT_FALSE(form->isVisible());
}

// Answers as told and does what a test does while the question stands.
class TAskingRecorder : public TScopedMessageRecorder {
public:
    // The base recorder records the box and picks the answer. WhileAsked then runs as if events
    // arrived while the box stood open.
    int MessageBox(const AnsiString& text, const AnsiString& caption, unsigned flags) override {
        const int answer = TScopedMessageRecorder::MessageBox(text, caption, flags);
        if (WhileAsked) WhileAsked();
        return answer;
    }
    std::function<void()> WhileAsked;
};

// A kill, Ctrl+C or a closed terminal ended the editor at once, its changed
// project unsaved and nothing asked, where the close button asks.
TEST(MainFormSignal, TakesTheExitRoadAndASecondOneEndsAtOnce) {
    struct TCase {
        const char* What;
        int Answer;
        bool FromExit;    // the first close is Exit's, the signals come while it asks
        int WhileAsked;   // signals while the question stands
        bool Saved, Open; // after it
        int Ends;         // of the program, at once
    };
    // Yes writes the renamed skin into the file, No drops the change, and Cancel keeps both the
    // project and the frame. A signal that arrives during Exit's own question is counted as that
    // exit. Only a further signal then ends the program at once.
    const TCase cases[] = {
        {"Yes saves", IDYES, false, 0, true, false, 0},
        {"No drops", IDNO, false, 0, false, false, 0},
        {"Cancel keeps the editor", IDCANCEL, false, 0, false, true, 0},
        {"a second signal ends at once", IDCANCEL, false, 1, false, true, 1},
        {"Exit's question is the signal's too", IDCANCEL, true, 1, false, true, 0},
        {"and a second one then ends at once", IDCANCEL, true, 2, false, true, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        // A copy of the default skin, opened and renamed.
        const std::string dir = ScratchDir("fMain-signal");
        CopyDefaultSkinTo(dir);
        const std::string skin = dir + "/Skin.csk";
        TAskingRecorder messages;
        TScopedFileDialogRecorder dialogs;
        dialogs.Answer = {true, skin, 1};
        TMainForm form;
        int ends = 0;
        form.EndAtOnce = [&ends] { ++ends; };
        form.show();
        ASSERT_TRUE(form.OpenProject());
        // Changing the skin name marks the project modified, so closing it asks the save question.
        static_cast<TViraZereor*>(form.ActiveProject())->edSkinName->setText("Signalled");
        messages.Answer = c.Answer;
        int sent = 0;
        messages.WhileAsked = [&] {
            // sent persists across calls, so each wanted signal is sent only once, even if more
            // boxes appear.
            for (; sent < c.WhileAsked; ++sent)
                form.ExitBySignal();
        };
        if (c.FromExit)
            form.miExit->trigger();
        else
            form.ExitBySignal();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(messages.Count(TMessageRecorder::rkMessageBox), 1);
        EXPECT_EQ(messages.Entries[0].Text, "Project has been changed!\nDo you want to save?");
        // The file holds the new name only if the answer Yes saved it.
        EXPECT_EQ(FileBytes(skin).find("Signalled") != std::string::npos, c.Saved);
        EXPECT_EQ(form.isVisible(), c.Open);
        EXPECT_EQ(form.MdiArea()->subWindowList().size(), c.Open ? 1 : 0);
        EXPECT_EQ(ends, c.Ends);
        if (!c.Open) continue;
        // Still running: the next signal asks again.
        messages.WhileAsked = nullptr;
        // A signal after a cancelled question asks again and does not end the program.
        form.ExitBySignal();
        EXPECT_EQ(messages.Count(TMessageRecorder::rkMessageBox), 2);
        EXPECT_EQ(ends, c.Ends);
    }
}

// A signal while a dialog of another command ran its own loop closed the
// project under that command, which then used the freed window.
TEST(MainFormSignal, WaitsForADialogOfAnotherCommand) {
    TScopedMessageRecorder messages;
    messages.Answer = IDNO;
    TMainForm form;
    // Any call to EndAtOnce fails the test, because a single signal must never end the program.
    form.EndAtOnce = [] { ADD_FAILURE() << "ended at once"; };
    form.show();
    static_cast<TViraZereor*>(form.NewProject())->edSkinName->setText("changed");
    int askedWhileOpen = -1;
    QEventLoop loop; // the program's own
    // An outer loop stands for the program's own loop, and the inner one for another command's
    // dialog.
    QTimer::singleShot(0, &loop, [&] {
        QEventLoop dialog;
        QTimer::singleShot(0, &dialog, [&] {
            // The signal comes while the inner dialog loop runs, and it must not ask anything yet.
            form.ExitBySignal();
            askedWhileOpen = messages.Count(TMessageRecorder::rkMessageBox);
            dialog.quit();
        });
        dialog.exec();
        loop.quit();
    });
    loop.exec();
    EXPECT_EQ(askedWhileOpen, 0);
    QElapsedTimer clock;
    clock.start();
    // Events are processed for up to 5 seconds until the deferred exit asks its question, is
    // answered No and hides the frame.
    while (form.isVisible() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(messages.Count(TMessageRecorder::rkMessageBox), 1);
    EXPECT_FALSE(form.isVisible());
}

TEST(MainFormPicture, FrameWithTheDefaultSkinOpen) {
    TScopedMessageRecorder messages;
    TScopedFileDialogRecorder dialogs;
    TMainForm form;
    EXPECT_EQ(form.windowTitle(), "VQ Skin Editor v.1.0");
    EXPECT_EQ(form.size(), QSize(783, 540));
    // The default skin is read from the source tree, so this test depends on that file being
    // present.
    dialogs.Answer = {true, std::string(VQ_SOURCE_DIR) + "/skins/Default/Skin.csk", 1};
    form.show();
    ASSERT_TRUE(form.OpenProject());
    const QImage picture = form.grab().toImage();
    // The grabbed image is the widget size scaled by the device pixel ratio, for example 783 x 540
    // at ratio 2 gives 1566 x 1080.
    EXPECT_EQ(picture.size(), form.size() * form.devicePixelRatio());
    EXPECT_TRUE(picture.save(QString::fromStdString(ArtifactPath("skin-editor.png"))));
}

} // namespace
