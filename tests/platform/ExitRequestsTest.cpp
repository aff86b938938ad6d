// The ways a program is asked to end besides its window's close.

#include "platform/ExitRequests.h"
#include "tests/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// Ctrl+C (SIGINT) ended the program at once, with nothing saved.
TEST(ExitRequests, EachEndingSignalIsACallOnTheLoop) {
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        TExitRequests exits;
        int calls = 0;
        exits.OnSignal = [&calls] { ++calls; };
        std::raise(signal);
        EXPECT_EQ(calls, 0) << "not from the handler itself";
        QElapsedTimer clock;
        clock.start();
        while (calls == 0 && clock.elapsed() < 5000)
            QCoreApplication::processEvents();
        EXPECT_EQ(calls, 1);
    }
}

// A second ending signal while the editor's close question stood could not
// end it: the signal is caught, so its own action never comes.
TEST(ExitRequestsDeathTest, EndBySignalTakesTheLatestSignalsOwnAction) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const int signal : {SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        EXPECT_EXIT(
            {
                TExitRequests exits;
                bool called = false;
                exits.OnSignal = [&called] { called = true; };
                std::raise(signal);
                QElapsedTimer clock;
                clock.start();
                while (!called && clock.elapsed() < 5000)
                    QCoreApplication::processEvents();
                exits.EndBySignal();
            },
            testing::KilledBySignal(signal), "");
    }
}

void Mark(const std::string& path) {
    std::ofstream(path, std::ios::app) << "x";
}

// The X11 layer ends the program with exit(1) when its display goes, and
// nothing was saved.
TEST(ExitRequestsDeathTest, AnExitWhileTheyLiveCallsTheAbruptEndOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Each child runs the test again from its start: a file of its own.
    const std::string dir = ScratchDir("exit-requests");
    const std::string mark = dir + "/calls", after = dir + "/calls-after";
    EXPECT_EXIT(
        {
            TExitRequests exits;
            exits.OnAbruptEnd = [&mark] { Mark(mark); };
            std::exit(1);
        },
        testing::ExitedWithCode(1), "");
    EXPECT_EQ(FileBytes(mark), "x");
    // Once they are gone, an exit is the program's own.
    EXPECT_EXIT(
        {
            {
                TExitRequests exits;
                exits.OnAbruptEnd = [&after] { Mark(after); };
            }
            std::exit(3);
        },
        testing::ExitedWithCode(3), "");
    EXPECT_EQ(FileBytes(after), "");
}

} // namespace
