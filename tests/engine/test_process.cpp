// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Stop signals and the exit code of a run.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>

#include "engine/platform/process.h"

using namespace Varno;

TEST(Process, AStopSignalIsKeptAndGivesItsExitCode) {
    struct Case {
        int signal_number;
        int exit_code;
    };
    for (const Case c : {Case{SIGINT, 130}, Case{SIGTERM, 143}}) {
        // In a child, so the test runner keeps its own handlers.
        EXPECT_EXIT(
            {
                Process::install_stop_signals();
                if (Process::exit_code(0) != 0) std::_Exit(3);
                raise(c.signal_number);
                if (Process::stop_signal() != c.signal_number) std::_Exit(4);
                std::_Exit(Process::exit_code(0));
            },
            ::testing::ExitedWithCode(c.exit_code), "")
            << c.signal_number;
    }
}

TEST(Process, ASecondInterruptEndsAtOnce) {
    EXPECT_EXIT(
        {
            Process::install_stop_signals();
            raise(SIGTERM);
            raise(SIGINT);
            std::_Exit(0);  // not reached
        },
        ::testing::ExitedWithCode(130), "interrupted again");
}
