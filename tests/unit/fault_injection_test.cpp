// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// Fault injection: the system's write(2) fails at request k, for every k of a default run, once
// (transient) and from then on (persistent), for each kind of refusal; the real POSIX write path
// and its error mapping run unchanged. Every time the run must stop with exactly one fatal
// report naming the right error and statement, status 2, and nothing written after it. Writes
// the system merely interrupts, defers or takes in part must not lose a byte.
//
// This test program is its own console: it links the core with exceptions and ends each run by
// unwinding back here instead of ending the process.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <sys/types.h>
#include <vector>

#include "generator/run.h"
#include "generator/steps.h"
#include "platform/posix/posix.h"
#include "port/platform.h"

extern "C" ssize_t __real_write(int fd, const void* bytes, std::size_t count);  // NOLINT(bugprone-reserved-identifier)
extern "C" ssize_t __wrap_write(int fd, const void* bytes, std::size_t count);  // NOLINT(bugprone-reserved-identifier)

namespace {

constexpr int kDefaultRequests = 2002;  // the header and 1000 routes, each text then CR LF

struct RunEnded {
    std::uint8_t status;
};

enum class Fault { kErrno, kNoProgress, kHalfWritten };

struct Injection {
    bool active = false;
    int failAt = 0;  // counted from 1
    bool persistent = false;
    Fault fault = Fault::kErrno;
    int error = 0;
    int calls = 0;
    std::string output;
    std::vector<std::string> reports;
};

Injection injection;

struct Outcome {
    std::uint8_t status;
    std::string output;
    std::vector<std::string> reports;
    int writeRequests;
};

Outcome RunInjected(int failAt, bool persistent, Fault fault, int error, char* argument = nullptr) {
    injection = Injection{true, failAt, persistent, fault, error, 0, {}, {}};
    static char program[] = "tarvelin";
    char* argv[] = {program, argument, nullptr};
    tarvelin::CommandTail tail;
    platform::posix::JoinArguments(argument == nullptr ? 1 : 2, argv, tail);
    std::uint8_t status = 0;
    try {
        status = tarvelin::RunProgram(tail);
    } catch (const RunEnded& ended) {
        status = ended.status;
    }
    injection.active = false;
    return Outcome{status, injection.output, injection.reports, injection.calls};
}

std::string DefaultOutput() {
    static const std::string output = RunInjected(0, false, Fault::kErrno, 0).output;
    return output;
}

// The bytes of the first n write requests of a default run.
std::string FirstRequests(int n) {
    const std::string all = DefaultOutput();
    std::size_t end = 0;
    for (int request = 0; request < n; ++request) {
        end = request % 2 == 0 ? all.find('\r', end) : end + 2;
    }
    return all.substr(0, end);
}

// What a default run must write, as the end-to-end tests hold it.
std::string GoldenOutput() {
    std::ifstream golden(TARVELIN_GOLDEN_OUTPUT, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(golden), std::istreambuf_iterator<char>());
}

std::string Report(int errorNumber, int failedRequest) {
    const int place = failedRequest <= 2 ? tarvelin::kPlaceHeaderLine : tarvelin::kPlaceRouteStatement;
    return "Error " + std::to_string(errorNumber) + " at pgm-ctr: " + std::to_string(place);
}

}  // namespace

namespace platform {

void ShowFatalReport(const unsigned char* bytes, std::size_t count) {
    injection.reports.emplace_back(reinterpret_cast<const char*>(bytes), count);
}

void EndProcess(std::uint8_t status) { throw RunEnded{status}; }

}  // namespace platform

extern "C" ssize_t __wrap_write(int fd, const void* bytes, std::size_t count) {
    if (fd != 1 || !injection.active) {
        return __real_write(fd, bytes, count);
    }
    if (!injection.reports.empty()) {
        ADD_FAILURE() << "written after the fatal report";
    }
    ++injection.calls;
    const bool failing = injection.calls == injection.failAt || (injection.persistent && injection.calls > injection.failAt &&
                                                                injection.failAt > 0);
    if (failing) {
        switch (injection.fault) {
            case Fault::kErrno: errno = injection.error; return -1;
            case Fault::kNoProgress: return 0;
            case Fault::kHalfWritten: count = (count + 1) / 2; break;
        }
    }
    injection.output.append(static_cast<const char*>(bytes), count);
    return static_cast<ssize_t>(count);
}

namespace {

struct Refusal {
    Fault fault;
    int error;
    int errorNumber;
};

void PrintTo(const Refusal& refusal, std::ostream* out) { *out << "error " << refusal.errorNumber; }

// One refusal for each error number the platform names.
const Refusal kRefusals[] = {
    {Fault::kErrno, EBADF, 51},  {Fault::kErrno, EIO, 57},     {Fault::kErrno, ENOSPC, 61}, {Fault::kNoProgress, 0, 61},
    {Fault::kErrno, ENXIO, 68},  {Fault::kErrno, EROFS, 70},   {Fault::kErrno, EACCES, 75},
};

class EveryRefusedRequest : public ::testing::TestWithParam<Refusal> {};

TEST_P(EveryRefusedRequest, StopsTheRunWithOneReport) {
    const Refusal& refusal = GetParam();
    ASSERT_EQ(DefaultOutput(), GoldenOutput());
    for (const bool persistent : {false, true}) {
        for (int k = 1; k <= kDefaultRequests; ++k) {
            const Outcome outcome = RunInjected(k, persistent, refusal.fault, refusal.error);
            const std::string where = "error " + std::to_string(refusal.errorNumber) + " at request " + std::to_string(k) +
                                      (persistent ? ", persistent" : ", transient");
            ASSERT_EQ(outcome.status, platform::kStatusFatal) << where;
            ASSERT_EQ(outcome.reports, std::vector<std::string>{Report(refusal.errorNumber, k)}) << where;
            ASSERT_EQ(outcome.output, FirstRequests(k - 1)) << where;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(FaultInjection, EveryRefusedRequest, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<Refusal>& info) {
                             return "Error" + std::to_string(info.param.errorNumber) + "_" + std::to_string(info.index);
                         });

// Every line is its text and then CR LF, each one request; an empty line is the CR LF alone.
TEST(FaultInjection, AnEmptyLineIsOneRequest) {
    static char help[] = "?";
    constexpr int kHelpLines = 19;
    constexpr int kEmptyHelpLines = 5;
    const Outcome outcome = RunInjected(0, false, Fault::kErrno, 0, help);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.writeRequests, 2 * kHelpLines - kEmptyHelpLines);
    EXPECT_EQ(RunInjected(0, false, Fault::kErrno, 0).writeRequests, kDefaultRequests);
}

TEST(FaultInjection, EachSystemErrorMapsToItsNumber) {
    const std::vector<std::pair<int, int>> mapping = {
        {EBADF, 51}, {EACCES, 75}, {EPERM, 75}, {EROFS, 70},  {ENXIO, 68},  {ENODEV, 68},
        {EIO, 57},   {ENOSPC, 61}, {EDQUOT, 61}, {EFBIG, 61}, {EPIPE, 75}, {EINVAL, 75},
    };
    for (const auto& [error, number] : mapping) {
        const Outcome outcome = RunInjected(1, false, Fault::kErrno, error);
        EXPECT_EQ(outcome.reports, std::vector<std::string>{Report(number, 1)}) << "errno " << error;
    }
}

TEST(FaultInjection, InterruptedDeferredAndPartialWritesLoseNothing) {
    for (const auto& [fault, error] : {std::pair{Fault::kErrno, EINTR}, std::pair{Fault::kErrno, EAGAIN},
                                       std::pair{Fault::kHalfWritten, 0}}) {
        for (int k = 1; k <= kDefaultRequests; k += 37) {
            const Outcome outcome = RunInjected(k, false, fault, error);
            ASSERT_EQ(outcome.status, 0) << "at request " << k;
            ASSERT_TRUE(outcome.reports.empty()) << "at request " << k;
            ASSERT_EQ(outcome.output, DefaultOutput()) << "at request " << k;
        }
    }
    // A pipe may take every request in halves, from the first to the last.
    const Outcome halves = RunInjected(1, true, Fault::kHalfWritten, 0);
    EXPECT_EQ(halves.status, 0);
    EXPECT_EQ(halves.output, DefaultOutput());
}

}  // namespace
