// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// The POSIX console and the end of the process: the fatal report on standard error, _exit.
// They live apart from the write path so that the fault-injection test can link the real write
// path with a console of its own, one that records the report and unwinds instead of exiting.
#include <csignal>
#include <unistd.h>

#include "port/platform.h"

namespace platform {

// Standard error stands for the console: it stays on the terminal when standard output is
// redirected. The report starts on a line of its own and, unlike on DOS, ends the line too, so
// the shell's prompt does not follow it on the same line. It is best effort: a standard error
// whose reader has left takes nothing, and SIGPIPE, ignored here, must not turn the run's
// status 2 into death by signal (141), which a script takes for a reader that left early.
void ShowFatalReport(const unsigned char* bytes, std::size_t count) {
    static constexpr unsigned char kNewLine = '\n';
    (void)std::signal(SIGPIPE, SIG_IGN);
    (void)!write(STDERR_FILENO, &kNewLine, 1);
    (void)!write(STDERR_FILENO, bytes, count);
    (void)!write(STDERR_FILENO, &kNewLine, 1);
}

void EndProcess(std::uint8_t status) { _exit(status); }

}  // namespace platform
