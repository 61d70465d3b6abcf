// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// The Windows tests' own launcher, run under Wine. Wine's command line from a Unix shell is
// rebuilt from argv, with quotes added, so every run of the program under test starts here with
// CreateProcessW and the exact command line of its job. A job is a folder: `command_line` (UTF-8)
// and `output` (how standard output is set up: the table's kinds, and "nowait", a pipe in
// PIPE_NOWAIT mode read slowly; "nowait N", one of N bytes whose reader never waits inside
// ReadFile: it reads what PeekNamedPipe shows) go in; `stdout`, `stderr` and `status` come out.
//
//   launcher cases PROGRAM FOLDER     every job FOLDER\000, FOLDER\001, ... with no console
//   launcher console PROGRAM JOB      JOB inside a new pseudoconsole, through `inside`
//   launcher inside PROGRAM JOB       attached to that console: pre-colours it, runs the job
//                                     ("report", "report-bottom", "ctrl-c", "ctrl-break") and
//                                     reads the screen back
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

constexpr short kConsoleColumns = 80;
constexpr short kConsoleRows = 25;
constexpr WORD kPromptAttribute = 0x1E;  // yellow on blue: nothing the program writes by itself
constexpr DWORD kSmallPipe = 4096;
constexpr DWORD kReadPiece = 4096;
constexpr DWORD kBytesBeforeEvent = 4096;  // the run has surely begun once this much came out
constexpr DWORD kSlowRead = 256;
constexpr DWORD kSlowReadPause = 3;  // milliseconds
constexpr DWORD kPauseAfterEvent = 500;  // time enough for the event to arrive while the run waits
constexpr DWORD kRunTimeout = 60000;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "launcher: %s failed, error %lu\n", what, GetLastError());
    std::exit(100);
}

std::wstring Widened(const std::string& text) {
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

std::string Narrowed(const wchar_t* text, int length) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, narrow.data(), size, nullptr, nullptr);
    return narrow;
}

// Every read here, of a file or a pipe: piece by piece, at most `piece` bytes at a time, until
// the end or until `goOn`, shown all that was read so far after each piece, says to stop.
template <typename GoOn>
std::string ReadUntil(HANDLE from, DWORD piece, GoOn goOn) {
    std::string bytes;
    std::vector<char> buffer(piece);
    DWORD n = 0;
    while (ReadFile(from, buffer.data(), piece, &n, nullptr) != FALSE && n > 0) {
        bytes.append(buffer.data(), n);
        if (!goOn(bytes)) {
            break;
        }
    }
    return bytes;
}

bool ToTheEnd(const std::string& /*bytes*/) { return true; }

// Reads everything, a little at a time with pauses, so that a quick writer finds the pipe full
// again and again.
bool Slowly(const std::string& /*bytes*/) {
    Sleep(kSlowReadPause);
    return true;
}

// No further than the end of the third line, a byte at a time, so that nothing after it is taken.
bool BeforeThreeLines(const std::string& bytes) { return std::count(bytes.begin(), bytes.end(), '\n') < 3; }

// A file's bytes, or none when it is missing.
std::string ReadFileText(const std::wstring& path) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return "";
    }
    std::string text = ReadUntil(file, kReadPiece, ToTheEnd);
    CloseHandle(file);
    return text;
}

void WriteFileText(const std::wstring& path, const std::string& text) {
    FILE* file = _wfopen(path.c_str(), L"wb");
    if (file == nullptr) {
        Fail("writing a result file");
    }
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

HANDLE Inheritable(HANDLE handle) {
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) {
        SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    }
    return handle;
}

HANDLE OpenForChild(const std::wstring& path, DWORD access, DWORD disposition) {
    const HANDLE handle = CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        Fail("opening a file for the program");
    }
    return Inheritable(handle);
}

// A pipe whose write end the child inherits and whose read end it must not: else the read never
// sees the end.
void ChildWritesPipe(HANDLE* read, HANDLE* write, DWORD size = kSmallPipe) {
    if (CreatePipe(read, write, nullptr, size) == FALSE) {
        Fail("CreatePipe");
    }
    Inheritable(*write);
}

struct Child {
    PROCESS_INFORMATION process{};
};

// Starts PROGRAM with exactly this command line. Handles for the three standard streams are
// given as they are, a null handle included.
Child Start(const std::wstring& program, std::wstring commandLine, HANDLE input, HANDLE output, HANDLE error,
            DWORD flags) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = output;
    startup.hStdError = error;
    Child child;
    if (CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, flags, nullptr, nullptr, &startup,
                       &child.process) == FALSE) {
        Fail("CreateProcessW");
    }
    CloseHandle(child.process.hThread);
    return child;
}

DWORD Finish(const Child& child) {
    if (WaitForSingleObject(child.process.hProcess, kRunTimeout) != WAIT_OBJECT_0) {
        TerminateProcess(child.process.hProcess, 99);
        Fail("waiting for the program");
    }
    DWORD status = 0;
    GetExitCodeProcess(child.process.hProcess, &status);
    CloseHandle(child.process.hProcess);
    return status;
}

// Reads everything without ever waiting inside ReadFile: it takes what the pipe holds and
// otherwise pauses, so no waiting read lends the writer room beyond the pipe's own buffer (Wine
// counts one as room). A run that hangs is given up after kRunTimeout, and Finish then fails.
std::string ReadWithoutWaiting(HANDLE read) {
    std::string bytes;
    std::vector<char> buffer;
    DWORD held = 0;
    DWORD n = 0;
    const ULONGLONG start = GetTickCount64();
    while (GetTickCount64() - start < kRunTimeout && PeekNamedPipe(read, nullptr, 0, nullptr, &held, nullptr) != FALSE) {
        if (held == 0) {
            Sleep(1);
            continue;
        }
        buffer.resize(held);
        if (ReadFile(read, buffer.data(), held, &n, nullptr) == FALSE) {
            break;
        }
        bytes.append(buffer.data(), n);
    }
    return bytes;
}

// A write end that never waits: WriteFile into it, when it is full, succeeds with nothing written.
void NeverWaits(HANDLE write) {
    DWORD mode = PIPE_READMODE_BYTE | PIPE_NOWAIT;
    if (SetNamedPipeHandleState(write, &mode, nullptr, nullptr) == FALSE) {
        Fail("SetNamedPipeHandleState(PIPE_NOWAIT)");
    }
}

HANDLE NullDevice() { return OpenForChild(L"NUL", GENERIC_READ, OPEN_EXISTING); }

// One job without a console: the fatal report then goes to standard error, where it is read.
void RunJob(const std::wstring& program, const std::wstring& job) {
    const std::string how = Trimmed(ReadFileText(job + L"\\output"));
    const std::wstring commandLine = Widened(ReadFileText(job + L"\\command_line"));
    const std::wstring stdoutPath = job + L"\\stdout";
    const HANDLE input = NullDevice();
    const HANDLE error = OpenForChild(job + L"\\stderr", GENERIC_WRITE, CREATE_ALWAYS);
    HANDLE output = nullptr;
    HANDLE read = nullptr;
    const bool nowait = how.starts_with("nowait");
    if (how == "pipe" || how == "head" || nowait) {
        const DWORD size = how.size() > std::strlen("nowait ") ? std::strtoul(how.c_str() + std::strlen("nowait "), nullptr, 10)
                                                             : kSmallPipe;
        ChildWritesPipe(&read, &output, size);
        if (nowait) {
            NeverWaits(output);
        }
    } else if (how == "file") {
        output = OpenForChild(stdoutPath, GENERIC_WRITE, CREATE_ALWAYS);
    } else if (how == "devfull") {
        output = OpenForChild(L"Z:\\dev\\full", GENERIC_WRITE, OPEN_EXISTING);
    } else if (how == "readonly") {
        CloseHandle(OpenForChild(stdoutPath, GENERIC_WRITE, CREATE_ALWAYS));
        output = OpenForChild(stdoutPath, GENERIC_READ, OPEN_EXISTING);
    } else if (how != "closed") {
        Fail(("knowing the output " + how).c_str());
    }
    const Child child = Start(program, commandLine, input, output, error, DETACHED_PROCESS);
    if (output != nullptr) {
        CloseHandle(output);
    }
    CloseHandle(input);
    CloseHandle(error);
    if (read != nullptr) {
        WriteFileText(stdoutPath, how == "head"     ? ReadUntil(read, 1, BeforeThreeLines)
                                  : how == "nowait" ? ReadUntil(read, kSlowRead, Slowly)
                                  : nowait          ? ReadWithoutWaiting(read)
                                                    : ReadUntil(read, kReadPiece, ToTheEnd));
        CloseHandle(read);
    } else if (how == "closed") {
        WriteFileText(stdoutPath, "");
    }
    WriteFileText(job + L"\\status", std::to_string(Finish(child)));
}

int RunCases(const std::wstring& program, const std::wstring& folder) {
    for (int number = 0;; ++number) {
        wchar_t name[16];
        std::swprintf(name, 16, L"\\%03d", number);
        const std::wstring job = folder + name;
        if (GetFileAttributesW(job.c_str()) == INVALID_FILE_ATTRIBUTES) {
            return 0;
        }
        RunJob(program, job);
    }
}

// ----- inside a console ------------------------------------------------------------------------

HANDLE ConsoleOutput() {
    const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE) {
        Fail("opening CONOUT$");
    }
    return console;
}

// The cursor, the attribute in force and the first rows, cell by cell, as text lines:
//   cursor X Y / attribute HH / row N TEXT / attrs N HH HH ...
std::string ScreenReport(HANDLE console) {
    CONSOLE_SCREEN_BUFFER_INFO screen{};
    if (GetConsoleScreenBufferInfo(console, &screen) == FALSE) {
        Fail("GetConsoleScreenBufferInfo");
    }
    char line[64];
    std::snprintf(line, sizeof line, "cursor %d %d\nattribute %02x\n", screen.dwCursorPosition.X,
                  screen.dwCursorPosition.Y, screen.wAttributes);
    std::string report = line;
    for (short row = 0; row < kConsoleRows; ++row) {
        wchar_t cells[kConsoleColumns];
        WORD attributes[kConsoleColumns];
        DWORD n = 0;
        ReadConsoleOutputCharacterW(console, cells, kConsoleColumns, COORD{0, row}, &n);
        ReadConsoleOutputAttribute(console, attributes, kConsoleColumns, COORD{0, row}, &n);
        int used = kConsoleColumns;
        while (used > 0 && cells[used - 1] == L' ') {
            --used;
        }
        report += "row " + std::to_string(row) + " " + Narrowed(cells, used) + "\nattrs " + std::to_string(row);
        for (int column = 0; column < used; ++column) {
            std::snprintf(line, sizeof line, " %02x", attributes[column]);
            report += line;
        }
        report += "\n";
    }
    return report;
}

// The prompt a user's shell would leave: coloured, and the cursor not at the start of a line;
// at the bottom, below a full screen of earlier lines, the report's new line scrolls the screen.
void PreColour(HANDLE console, bool atBottom) {
    static constexpr char kPrompt[] = "C:\\>";
    DWORD written = 0;
    if (SetConsoleTextAttribute(console, kPromptAttribute) == FALSE) {
        Fail("pre-colouring the console");
    }
    for (int row = 0; atBottom && row < kConsoleRows - 1; ++row) {
        const std::string line = "LINE " + std::to_string(row) + "\r\n";
        WriteConsoleA(console, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    }
    if (WriteConsoleA(console, kPrompt, sizeof kPrompt - 1, &written, nullptr) == FALSE) {
        Fail("writing the prompt");
    }
}

// Standard output and standard error both to files: the report must still reach the screen.
void RunForReport(const std::wstring& program, const std::wstring& job, bool atBottom) {
    const HANDLE console = ConsoleOutput();
    PreColour(console, atBottom);
    const HANDLE input = NullDevice();
    const HANDLE output = OpenForChild(job + L"\\stdout", GENERIC_WRITE, CREATE_ALWAYS);
    const HANDLE error = OpenForChild(job + L"\\stderr", GENERIC_WRITE, CREATE_ALWAYS);
    const Child child = Start(program, Widened(ReadFileText(job + L"\\command_line")), input, output, error, 0);
    CloseHandle(input);
    CloseHandle(output);
    CloseHandle(error);
    WriteFileText(job + L"\\status", std::to_string(Finish(child)));
    WriteFileText(job + L"\\screen", ScreenReport(console));
}

// The helper itself must live through the events it sends; a handler is not inherited, where
// SetConsoleCtrlHandler(nullptr, TRUE) would be, and would hold off the child's keys for it.
BOOL WINAPI SurviveEvents(DWORD /*event*/) { return TRUE; }

// Reads the program's output slowly, so that it waits on the pipe, and sends the event once
// the run is well under way. A break goes to the child's own process group, as only a group can
// receive it.
void RunForEvent(const std::wstring& program, const std::wstring& job, DWORD event) {
    SetConsoleCtrlHandler(SurviveEvents, TRUE);
    const HANDLE input = NullDevice();
    const HANDLE error = OpenForChild(job + L"\\stderr", GENERIC_WRITE, CREATE_ALWAYS);
    HANDLE read = nullptr;
    HANDLE output = nullptr;
    ChildWritesPipe(&read, &output);
    const DWORD flags = event == CTRL_BREAK_EVENT ? CREATE_NEW_PROCESS_GROUP : 0;
    const Child child = Start(program, Widened(ReadFileText(job + L"\\command_line")), input, output, error, flags);
    CloseHandle(input);
    CloseHandle(output);
    CloseHandle(error);
    std::string sent = "not sent: the output ended first";
    const std::string bytes = ReadUntil(read, kSlowRead, [&](const std::string& sofar) {
        if (sofar.size() >= kBytesBeforeEvent && sent.starts_with("not sent")) {
            const DWORD group = event == CTRL_BREAK_EVENT ? child.process.dwProcessId : 0;
            sent = GenerateConsoleCtrlEvent(event, group) != FALSE
                       ? "sent"
                       : "failed with error " + std::to_string(GetLastError());
            Sleep(kPauseAfterEvent);
        }
        return Slowly(sofar);
    });
    CloseHandle(read);
    WriteFileText(job + L"\\stdout", bytes);
    WriteFileText(job + L"\\event", sent);
    WriteFileText(job + L"\\status", std::to_string(Finish(child)));
}

int RunInside(const std::wstring& program, const std::wstring& job) {
    const std::string how = Trimmed(ReadFileText(job + L"\\output"));
    if (how == "report" || how == "report-bottom") {
        RunForReport(program, job, how == "report-bottom");
    } else if (how == "ctrl-c") {
        RunForEvent(program, job, CTRL_C_EVENT);
    } else if (how == "ctrl-break") {
        RunForEvent(program, job, CTRL_BREAK_EVENT);
    } else {
        Fail(("knowing the console job " + how).c_str());
    }
    return 0;
}

// ----- the pseudoconsole -----------------------------------------------------------------------

// The pseudoconsole writes what its screen shows into this pipe and stops when nobody reads it.
DWORD WINAPI Drain(void* read) {
    ReadUntil(static_cast<HANDLE>(read), kReadPiece, ToTheEnd);
    return 0;
}

int RunInPseudoConsole(const std::wstring& self, const std::wstring& program, const std::wstring& job) {
    HANDLE inputRead = nullptr;
    HANDLE inputWrite = nullptr;
    HANDLE outputRead = nullptr;
    HANDLE outputWrite = nullptr;
    if (CreatePipe(&inputRead, &inputWrite, nullptr, 0) == FALSE || CreatePipe(&outputRead, &outputWrite, nullptr, 0) == FALSE) {
        Fail("CreatePipe");
    }
    HPCON console = nullptr;
    if (FAILED(CreatePseudoConsole(COORD{kConsoleColumns, kConsoleRows}, inputRead, outputWrite, 0, &console))) {
        Fail("CreatePseudoConsole");
    }
    const HANDLE drain = CreateThread(nullptr, 0, Drain, outputRead, 0, nullptr);
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<unsigned char> attributeList(size);
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.lpAttributeList = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributeList.data());
    if (InitializeProcThreadAttributeList(startup.lpAttributeList, 1, 0, &size) == FALSE ||
        UpdateProcThreadAttribute(startup.lpAttributeList, 0, PROC_THREAD_ATTRIBUTE_PSEUDOCONSOLE, console, sizeof console,
                                  nullptr, nullptr) == FALSE) {
        Fail("giving the pseudoconsole to the helper");
    }
    std::wstring commandLine = L"launcher inside \"" + program + L"\" \"" + job + L"\"";
    Child helper;
    if (CreateProcessW(self.c_str(), commandLine.data(), nullptr, nullptr, FALSE, EXTENDED_STARTUPINFO_PRESENT, nullptr,
                       nullptr, &startup.StartupInfo, &helper.process) == FALSE) {
        Fail("starting the helper in the pseudoconsole");
    }
    CloseHandle(helper.process.hThread);
    const DWORD status = Finish(helper);
    ClosePseudoConsole(console);
    CloseHandle(outputWrite);
    WaitForSingleObject(drain, kRunTimeout);
    DeleteProcThreadAttributeList(startup.lpAttributeList);
    return static_cast<int>(status);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: launcher cases|console|inside PROGRAM FOLDER\n");
        return 100;
    }
    const std::wstring mode = argv[1];
    if (mode == L"cases") {
        return RunCases(argv[2], argv[3]);
    }
    if (mode == L"console") {
        wchar_t self[MAX_PATH];
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        return RunInPseudoConsole(self, argv[2], argv[3]);
    }
    if (mode == L"inside") {
        return RunInside(argv[2], argv[3]);
    }
    std::fprintf(stderr, "launcher: unknown mode\n");
    return 100;
}
