// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// The platform layer on Windows: standard output through WriteFile, the break keys answered by a
// console control handler, the fatal report on the console itself, ExitProcess.
#include <windows.h>

#include "platform/refusals.h"
#include "platform/windows/translations.h"
#include "port/platform.h"

namespace platform {
namespace {

constexpr WORD kReportAttribute = 0x07;  // light grey on black, as the DOS program writes it
constexpr unsigned char kLineEnd[] = {0x0D, 0x0A};
constexpr DWORD kFullPipePause = 1;  // milliseconds: the reader needs a moment, not a poll loop

// Takes both break keys; every other event (the console closing, logoff, shutdown) still ends
// the process as Windows means it to.
BOOL WINAPI AnswerBreakKeys(DWORD event) { return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? TRUE : FALSE; }

// The report is a few dozen bytes; a handle that takes them in pieces gets them all, and one that
// refuses them leaves nothing more to do.
void WriteWhole(HANDLE handle, const unsigned char* bytes, std::size_t count) {
    DWORD written = 0;
    while (count > 0 && WriteFile(handle, bytes, static_cast<DWORD>(count), &written, nullptr) != FALSE && written > 0) {
        bytes += written;
        count -= written;
    }
}

// Without a console (a detached process, a service) the report goes where a log would catch it,
// on a line of its own.
void ReportOnStandardError(const unsigned char* bytes, std::size_t count) {
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    WriteWhole(error, kLineEnd, sizeof kLineEnd);
    WriteWhole(error, bytes, count);
    WriteWhole(error, kLineEnd, sizeof kLineEnd);
}

}  // namespace

// One request as the run sees it; WriteFile may take fewer bytes than asked (a pipe in message
// mode, a device), so it goes on with the rest until all are written or Windows refuses. A pipe
// in PIPE_NOWAIT mode takes nothing, and says it succeeded, when the piece offered does not fit
// its free room (under Wine even when the piece is larger than the whole buffer, into an empty
// pipe): a smaller piece is offered then, halving down to one byte, and only when one byte does
// not fit is the pipe full; the reader will make room, so the write waits for it as a blocking
// pipe would, then offers the whole rest again. The pieces go in order, so the bytes arrive
// exactly. Only a file or a device that takes nothing is full.
int WriteStandardOutput(const unsigned char* bytes, std::size_t count) {
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    std::size_t done = 0;
    std::size_t piece = count;
    while (done < count) {
        const std::size_t offered = piece < count - done ? piece : count - done;
        DWORD written = 0;
        if (WriteFile(output, bytes + done, static_cast<DWORD>(offered), &written, nullptr) == FALSE) {
            return windows::RefusalForWindowsError(GetLastError());
        }
        if (written == 0) {
            if (GetFileType(output) != FILE_TYPE_PIPE) {
                return kDiskFull;
            }
            if (offered > 1) {
                piece = offered / 2;
                continue;
            }
            Sleep(kFullPipePause);
            piece = count;
        }
        done += written;
    }
    return 0;
}

// The handler form, not SetConsoleCtrlHandler(nullptr, TRUE): that one lets Ctrl+Break through,
// and children would inherit it.
void HoldOffBreak() { (void)SetConsoleCtrlHandler(AnswerBreakKeys, TRUE); }

// The console, not standard error, even when both outputs are redirected: CONOUT$ is the screen
// of whatever console the process has. The report starts a new line, is written in attribute 7
// (the new line too, if the screen scrolls for it) and leaves the cursor right behind it, as on
// DOS; the colour the user had comes back afterwards.
void ShowFatalReport(const unsigned char* bytes, std::size_t count) {
    const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                       OPEN_EXISTING, 0, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO screen{};
    if (console == INVALID_HANDLE_VALUE || GetConsoleScreenBufferInfo(console, &screen) == FALSE) {
        ReportOnStandardError(bytes, count);
        return;
    }
    (void)SetConsoleTextAttribute(console, kReportAttribute);
    WriteWhole(console, kLineEnd, sizeof kLineEnd);
    WriteWhole(console, bytes, count);
    (void)SetConsoleTextAttribute(console, screen.wAttributes);
    (void)CloseHandle(console);
}

void EndProcess(std::uint8_t status) { ExitProcess(status); }

}  // namespace platform
