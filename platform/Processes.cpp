/*
 * Holds the process service in use: a borrowed pointer swapped by SetProcessService, falling back
 * to a Qt form built once. StartDetachedProcess clears the error text and then asks whichever
 * service is current. A recorder answers instead of starting anything.
 */
#include "platform/Processes.h"
#include "platform/QtBridge.h"

#include <QDir>
#include <QProcess>
#include <QStringList>

namespace {

class TQtProcesses : public TProcessService {
public:
    // A blank program name fails here with a readable reason, before QProcess is tried.
    bool StartDetached(const TProcessStart& start, AnsiString& error) override {
        if (Trim(start.Program).empty()) {
            error = "No program to start";
            return false;
        }
        // Checked here for a reason the user can read: Qt would only say the
        // child could not be set up.
        if (!start.WorkingDir.empty() && !QDir(ToQString(start.WorkingDir)).exists()) {
            error = "The folder \"" + start.WorkingDir + "\" does not exist";
            return false;
        }
        QProcess process;
        process.setProgram(ToQString(start.Program));
        QStringList arguments;
        for (const AnsiString& a : start.Arguments)
            arguments << ToQString(a);
        process.setArguments(arguments);
        if (!start.WorkingDir.empty()) process.setWorkingDirectory(ToQString(start.WorkingDir));
        // Standard input comes from the null device, so the child reads end of input at once
        // instead of sharing the caller's.
        process.setStandardInputFile(QProcess::nullDevice());
        if (process.startDetached()) return true;
        error = "Cannot start \"" + start.Program + "\": " + FromQString(process.errorString());
        return false;
    }
};

TProcessService* gService = nullptr;

} // namespace

TProcessService* SetProcessService(TProcessService* service) {
    TProcessService* previous = gService;
    gService = service;
    return previous;
}

TProcessService& ProcessService() {
    // Built on first use and kept for the process's life; an installed service takes precedence
    // over it.
    static TQtProcesses qt;
    return gService ? *gService : qt;
}

bool StartDetachedProcess(const TProcessStart& start, AnsiString& error) {
    // Cleared first, so a start that succeeds leaves no earlier text in error.
    error.clear();
    return ProcessService().StartDetached(start, error);
}

bool TProcessRecorder::StartDetached(const TProcessStart& start, AnsiString& error) {
    Starts.push_back(start);
    // Error is copied only on a failed answer; a successful one leaves error as the caller passed
    // it.
    if (!Result) error = Error;
    return Result;
}

std::unique_ptr<TProcessService> CreateQtProcessService() {
    return std::make_unique<TQtProcesses>();
}
