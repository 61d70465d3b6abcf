// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// DIFFCORE.COM, for the differential run: reads IN.TXT line by line and writes the core's answer
// to each line (tests/differential/differential.h) to standard output, so that the host can
// compare the 16-bit build's integer code, the 64-bit helpers and the big integer above all,
// with the host build's answers to the same lines.
#include <cstdint>

#include "platform/dos/dos.h"
#include "port/platform.h"
#include "tests/differential/differential.h"

namespace {

constexpr int kChunk = 4096;
constexpr int kLongestLine = 1024;
constexpr int kOutputBuffer = 2048;

unsigned char input[kChunk];
unsigned char line[kLongestLine];
unsigned char output[kOutputBuffer];
int outputUsed = 0;

std::uint16_t OpenForReading(const char* name) {
    std::uint16_t handle = 0;
    bool failed = false;
    asm volatile("int $0x21"
                 : "=a"(handle), "=@ccc"(failed)
                 : "a"(std::uint16_t{0x3D00}), "d"(static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(name)))
                 : "memory");
    return failed ? 0 : handle;
}

int Read(std::uint16_t handle, unsigned char* into, int count) {
    std::uint16_t got = 0;
    bool failed = false;
    asm volatile("int $0x21"
                 : "=a"(got), "=@ccc"(failed)
                 : "a"(std::uint16_t{0x3F00}), "b"(handle), "c"(static_cast<std::uint16_t>(count)),
                   "d"(static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(into)))
                 : "memory");
    return failed ? 0 : got;
}

void Flush() {
    if (outputUsed > 0 && platform::WriteStandardOutput(output, static_cast<std::size_t>(outputUsed)) != 0) {
        platform::EndProcess(platform::kStatusFatal);
    }
    outputUsed = 0;
}

void Put(const unsigned char* bytes, int count) {
    for (int i = 0; i < count; ++i) {
        if (outputUsed == kOutputBuffer) {
            Flush();
        }
        output[outputUsed++] = bytes[i];
    }
}

void AnswerLine(int length) {
    const tarvelin::Text answer = tarvelin::differential::Answer(line, length);
    Put(answer.Bytes(), answer.Size());
    Put(reinterpret_cast<const unsigned char*>("\r\n"), 2);
}

}  // namespace

void TarvelinDosMain() {
    const std::uint16_t handle = OpenForReading("IN.TXT");
    if (handle == 0) {
        platform::EndProcess(platform::kStatusFatal);
    }
    int length = 0;
    for (int got = Read(handle, input, kChunk); got > 0; got = Read(handle, input, kChunk)) {
        for (int i = 0; i < got; ++i) {
            if (input[i] == '\n') {
                AnswerLine(length > 0 && line[length - 1] == '\r' ? length - 1 : length);
                length = 0;
            } else if (length < kLongestLine) {
                line[length++] = input[i];
            }
        }
    }
    Flush();
    platform::EndProcess(platform::kStatusDone);
}
