#include "platform/SingleInstance.h"

#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A second process that runs body, reports its one-character answer, and
// then stays alive until the test lets it go (or kills it).
class TChild {
public:
    explicit TChild(const std::function<char()>& body) {
        int report[2], control[2];
        if (pipe(report) != 0 || pipe(control) != 0) return;
        FPid = fork();
        if (FPid == 0) {
            close(report[0]);
            close(control[1]);
            const char answer = body();
            if (write(report[1], &answer, 1) != 1) _exit(2);
            char c;
            while (read(control[0], &c, 1) < 0 && errno == EINTR) {
            }
            _exit(0); // no destructors: the lock goes with the process
        }
        close(report[1]);
        close(control[0]);
        FReport = report[0];
        FControl = control[1];
    }
    ~TChild() {
        End(SIGKILL);
        if (FReport >= 0) close(FReport);
    }

    // The child's answer, '?' when none comes within seconds.
    char Answer() {
        pollfd p{FReport, POLLIN, 0};
        char c = '?';
        if (poll(&p, 1, 10000) == 1 && read(FReport, &c, 1) != 1) c = '?';
        return c;
    }

    // Ends the child, by letting it go (0) or by signal, and waits for it.
    void End(int signal) {
        if (FPid <= 0) return;
        if (signal) kill(FPid, signal);
        close(FControl);
        int status = 0;
        for (int i = 0; i < 500 && waitpid(FPid, &status, WNOHANG) == 0; ++i)
            usleep(10000);
        if (waitpid(FPid, &status, WNOHANG) == 0) { // never block the test run
            kill(FPid, SIGKILL);
            waitpid(FPid, &status, 0);
        }
        FPid = -1;
    }

private:
    pid_t FPid = -1;
    int FReport = -1;
    int FControl = -1;
};

char Letter(TLockResult r) {
    return r == lrAcquired ? 'A' : r == lrTaken ? 'T' : 'F';
}

// A lock of this test run alone, so that parallel runs never meet.
// (Named by the pid of the test, which its children inherit.)
AnsiString TestLockName() {
    static const AnsiString name = "vqcalc-test-" + IntToStr(getpid());
    return name;
}

} // namespace

TEST(SingleInstanceLock, SecondProcessIsToldTheLockIsTaken) {
    TSingleInstanceLock lock(TestLockName());
    ASSERT_EQ(lock.Acquire(), lrAcquired) << lock.Path();
    EXPECT_TRUE(lock.Held());
    EXPECT_EQ(lock.Acquire(), lrAcquired); // holding it already

    TChild second([] { return Letter(TSingleInstanceLock(TestLockName()).Acquire()); });
    EXPECT_EQ(second.Answer(), 'T');
    second.End(0);

    lock.Release();
    EXPECT_FALSE(lock.Held());
    TChild third([] { return Letter(TSingleInstanceLock(TestLockName()).Acquire()); });
    EXPECT_EQ(third.Answer(), 'A');
    third.End(0);
    unlink(lock.Path().c_str());
}

TEST(SingleInstanceLock, HolderThatDiesLeavesTheLockFree) {
    // A holder that ends without releasing, and one killed with SIGKILL.
    for (int signal : {0, SIGKILL}) {
        TChild holder([] {
            static TSingleInstanceLock lock(TestLockName()); // held until the process ends
            return Letter(lock.Acquire());
        });
        ASSERT_EQ(holder.Answer(), 'A') << "signal " << signal;
        TSingleInstanceLock lock(TestLockName());
        EXPECT_EQ(lock.Acquire(), lrTaken) << "signal " << signal;
        holder.End(signal);
        EXPECT_EQ(lock.Acquire(), lrAcquired) << "signal " << signal;
        unlink(lock.Path().c_str());
    }
}

TEST(SingleInstanceLock, WithoutARuntimeFolderUsesAPrivateOneInTmp) {
    TScopedEnv runtime("XDG_RUNTIME_DIR");
    const AnsiString fallback = "/tmp/vqcalc-" + IntToStr(getuid());
    for (const char* value : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        if (value)
            runtime.Set(value);
        else
            runtime.Unset();
        EXPECT_EQ(TSingleInstanceLock::LockDirectory(), fallback);
    }
    struct stat st {};
    ASSERT_EQ(lstat(fallback.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    TSingleInstanceLock lock(TestLockName());
    EXPECT_EQ(lock.Path(), fallback + "/" + TestLockName() + ".lock");
    EXPECT_EQ(lock.Acquire(), lrAcquired);
    unlink(lock.Path().c_str());
}

// The state file's lock: on its folder, which every write's rename leaves
// in place, held against other processes and other holders in this one.
TEST(FolderLock, ASecondHolderIsToldTheFolderIsTaken) {
    const std::string dir = ScratchDir("folder-lock");
    TFolderLock lock;
    ASSERT_EQ(lock.Acquire(dir), lrAcquired);
    EXPECT_TRUE(lock.Held());
    TFolderLock again;
    EXPECT_EQ(again.Acquire(dir), lrTaken);
    EXPECT_FALSE(again.Held());
    TChild second([&dir] {
        TFolderLock other;
        return Letter(other.Acquire(dir));
    });
    EXPECT_EQ(second.Answer(), 'T');
    second.End(0);

    lock.Release();
    TChild third([&dir] {
        static TFolderLock other; // held until the process ends
        return Letter(other.Acquire(dir));
    });
    EXPECT_EQ(third.Answer(), 'A');
    EXPECT_EQ(again.Acquire(dir), lrTaken);
    third.End(SIGKILL);
    EXPECT_EQ(again.Acquire(dir), lrAcquired);
    again.Release();
    EXPECT_EQ(again.Acquire(dir + "/missing"), lrFailed);
}
