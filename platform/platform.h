// What the program needs of the machine it runs on. Each platform (posix/, dos/) implements these
// few functions with its own system calls; the rest of the program reaches the operating system
// only through them. The interface speaks in bytes and numbers, never in routes.
//
// A platform's program entry first makes its own start-up checks (DOS: version, memory,
// processor), then calls tarvelin::RunProgram() and ends the process with the status it returns.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

struct Bytes {
    const unsigned char* data;
    std::size_t count;
};

// The program's command tail as the operating system gave it, before any trimming. No data with
// a count above zero means the tail could not be held in memory.
Bytes CommandTail();

// Writes all the bytes to standard output with one write request. Returns 0 when they were
// written, otherwise the fatal error number that names why the system refused them.
int WriteStandardOutput(const unsigned char* bytes, std::size_t count);

// From now on the keyboard's break key cannot stop the process.
void HoldOffBreak();

// Shows the fatal error report on the console display, wherever standard output may lead.
void ShowFatalReport(const unsigned char* bytes, std::size_t count);

[[noreturn]] void EndProcess(std::uint8_t status);

}  // namespace platform
