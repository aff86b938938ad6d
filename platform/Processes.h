#pragma once
// Starting another program goes through one service, as message boxes do,
// so that tests record the start instead of making it. The program is run
// directly with its argument list (never through a shell, so no argument is
// ever read as a command) and detached: it outlives the caller. Without an
// installed service the Qt form (CreateQtProcessService) is used.

#include "platform/SysUtils.h"

#include <memory>
#include <vector>

struct TProcessStart {
    AnsiString Program;                // a path, or a name looked up in PATH
    std::vector<AnsiString> Arguments; // each passed as one argument, as it stands
    AnsiString WorkingDir;             // "" keeps the caller's
};

class TProcessService {
public:
    virtual ~TProcessService() = default;
    // True when the program started; otherwise false with the reason in error.
    virtual bool StartDetached(const TProcessStart& start, AnsiString& error) = 0;
};

// Makes service the one in use (borrowed; nullptr returns to the Qt form)
// and returns the one before.
TProcessService* SetProcessService(TProcessService* service);
TProcessService& ProcessService();

bool StartDetachedProcess(const TProcessStart& start, AnsiString& error);

// Records every start the code asked for and answers with Result and Error.
class TProcessRecorder : public TProcessService {
public:
    bool StartDetached(const TProcessStart& start, AnsiString& error) override;

    const TProcessStart* Last() const { return Starts.empty() ? nullptr : &Starts.back(); }

    std::vector<TProcessStart> Starts;
    bool Result = true;
    AnsiString Error; // what a failed start reports
};

// Installs a recorder for the life of the scope and puts the previous
// service back afterwards.
class TScopedProcessRecorder : public TProcessRecorder {
public:
    TScopedProcessRecorder() : FPrevious(SetProcessService(this)) {}
    ~TScopedProcessRecorder() override { SetProcessService(FPrevious); }
    TScopedProcessRecorder(const TScopedProcessRecorder&) = delete;
    TScopedProcessRecorder& operator=(const TScopedProcessRecorder&) = delete;

private:
    TProcessService* FPrevious;
};

// The Qt form of the service (QProcess::startDetached).
std::unique_ptr<TProcessService> CreateQtProcessService();
