// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The process around the game: stop signals and the honest end of a run.
//
// SIGINT and SIGTERM ask the running mode to stop: the frame loop and the
// headless step loop end after the current frame or step, files are closed
// as usual, and the process exits 128 + the signal's number (130, 143). A
// second SIGINT while a stop is under way ends the process at once.
#pragma once

#include "engine/core/types.h"

namespace Varno::Process {

// Installs the handlers; called once at start-up, before SDL starts (SDL then
// leaves them alone).
void install_stop_signals();
// While one lives, SIGINT and SIGTERM end the process at once with 130 or
// 143: for a run that only reads (a check) and has no step to stop between.
class Stop_At_Once {
public:
    Stop_At_Once();
    ~Stop_At_Once();
    Stop_At_Once(const Stop_At_Once&) = delete;
    Stop_At_Once& operator=(const Stop_At_Once&) = delete;
};
// Shows control bytes written to std::cerr as \xHH from now on (line ends
// and tabs pass), so no message echoes a terminal's escape sequence or
// breaks into lines it does not have.
void escape_standard_error();
// The signal that asked for a stop, or 0.
int stop_signal();
bool stop_requested();
// Forgets a stop request (tests).
void clear_stop();
// 128 + the stop signal when one came, else `result`.
int exit_code(int result);

// Sanitizer builds only (a no-op otherwise): keeps the GL driver loaded now
// in memory until the process ends. Unloaded when SDL shuts down, it would
// show in leak reports as an unknown module, which no suppression can name.
void keep_libraries_loaded();

// Flushes standard output and checks that everything written to it landed.
// A failure is told on standard error and turns a result of 0 into 1.
int finish_standard_output(int result);

}  // namespace Varno::Process
