// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// The platform layer on DOS: writing through function 40h, the critical-error, Ctrl+C and
// Ctrl+Break hooks, standard output's raw mode while the program runs, and the fatal report
// written straight into the text screen.
#include <cstdint>

#include "platform/refusals.h"
#include "port/platform.h"

#include "platform/dos/dos.h"

extern "C" {
void CriticalErrorHandler();
void IgnoreBreakHandler();
extern volatile std::uint16_t criticalErrorCode;
}

namespace platform {
namespace {

constexpr std::uint16_t kNoCriticalError = 0xFFFF;
constexpr std::uint8_t kCriticalErrorVector = 0x24;
constexpr std::uint8_t kControlCVector = 0x23;
constexpr std::uint8_t kBreakVector = 0x1B;
constexpr std::uint8_t kReportAttribute = 0x07;
constexpr std::uint16_t kStandardOutput = 1;
constexpr std::uint16_t kCharacterDevice = 0x80;  // in the device information of function 44h
constexpr std::uint16_t kRawMode = 0x20;

struct FarPointer {
    std::uint16_t offset;
    std::uint16_t segment;
};

FarPointer savedBreakVector{0, 0};
bool breakHooked = false;
std::uint16_t savedOutputMode = 0;  // of standard output, when the program made it raw; 0 otherwise

std::uint16_t Near(const void* p) { return static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(p)); }

std::uint16_t Near(void (*p)()) { return static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(p)); }

// The registers that a DOS function takes and gives back. The segment is DS going in (the
// program's own, unless a call names memory elsewhere) and ES coming back.
struct DosRegisters {
    std::uint16_t ax;
    std::uint16_t bx;
    std::uint16_t cx;
    std::uint16_t dx;
    std::uint16_t segment;
};

// Every call of DOS (int 21h) goes through here, with the one list of what a call may change:
// some functions (59h) overwrite nearly every register, DS, ES and BP included, so those are
// kept around the call. Returns whether DOS set the carry flag, its sign that the call failed;
// the registers then hold what it gave back. Inlined, so that each call loads its registers
// straight from its values: one shared copy would build the image in memory first, and the
// program would grow by more than the copies cost.
[[gnu::always_inline]] inline bool CallDos(DosRegisters& r) {
    bool failed = false;
    asm volatile("pushw %%ds\n\tpushw %%es\n\tpushw %%bp\n\tpushw %%di\n\tmovw %%si, %%ds\n\tint $0x21\n\t"
                 "movw %%es, %%si\n\tpopw %%di\n\tpopw %%bp\n\tpopw %%es\n\tpopw %%ds"
                 : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx), "+S"(r.segment), "=@ccc"(failed)
                 :
                 : "memory");
    return failed;
}

std::uint16_t Function(std::uint8_t function, std::uint8_t al = 0) {
    return static_cast<std::uint16_t>((function << 8) | al);
}

// In a .COM program every segment register holds the one segment.
std::uint16_t OwnSegment() {
    std::uint16_t segment = 0;
    asm("movw %%cs, %0" : "=r"(segment));
    return segment;
}

FarPointer GetVector(std::uint8_t vector) {
    DosRegisters r{Function(0x35, vector), 0, 0, 0, OwnSegment()};
    (void)CallDos(r);
    return FarPointer{r.bx, r.segment};
}

void SetVector(std::uint8_t vector, FarPointer handler) {
    DosRegisters r{Function(0x25, vector), 0, 0, handler.offset, handler.segment};
    (void)CallDos(r);
}

void RestoreBreakVector() {
    if (breakHooked) {
        SetVector(kBreakVector, savedBreakVector);
        breakHooked = false;
    }
}

// A device's information (function 44h, 00h); the low byte is what 01h may set again.
std::uint16_t DeviceInformation(std::uint16_t handle) {
    DosRegisters r{Function(0x44, 0x00), handle, 0, 0, OwnSegment()};
    return CallDos(r) ? 0 : r.dx;
}

void SetDeviceInformation(std::uint16_t handle, std::uint16_t information) {
    DosRegisters r{Function(0x44, 0x01), handle, 0, static_cast<std::uint16_t>(information & 0xFF), OwnSegment()};
    (void)CallDos(r);
}

// Writing to a character device in cooked mode, the kernel looks for the break keys between the
// bytes: a Ctrl+C found there stops the run (FreeDOS then halts on an invalid opcode), and a
// Ctrl+Break, once the Ctrl+C handler returns, has the whole write start again after the bytes
// already sent. In raw mode it looks only on entry to the call, where starting again repeats
// nothing. The mode belongs to the device's open file, which the shell shares, so it is put back
// before the end.
void MakeOutputRaw() {
    const std::uint16_t information = DeviceInformation(kStandardOutput);
    if ((information & (kCharacterDevice | kRawMode)) == kCharacterDevice) {
        savedOutputMode = information;
        SetDeviceInformation(kStandardOutput, information | kRawMode);
    }
}

void RestoreOutputMode() {
    if (savedOutputMode != 0) {
        SetDeviceInformation(kStandardOutput, savedOutputMode);
    }
}

// The DOS extended error of the last failed call (function 59h).
std::uint16_t ExtendedError() {
    DosRegisters r{Function(0x59), 0, 0, 0, OwnSegment()};
    (void)CallDos(r);
    return r.ax;
}

// ----- the text screen ------------------------------------------------------------------------

constexpr std::uint16_t kBiosDataSegment = 0x0040;
constexpr std::uint16_t kBiosColumns = 0x4A;
constexpr std::uint16_t kBiosPageOffset = 0x4E;
constexpr std::uint16_t kBiosLastRow = 0x84;
constexpr std::uint8_t kMonochromeMode = 7;
constexpr std::uint16_t kMonochromeSegment = 0xB000;
constexpr std::uint16_t kColourSegment = 0xB800;

std::uint16_t PeekWord(std::uint16_t segment, std::uint16_t offset) {
    std::uint16_t value = 0;
    asm volatile("pushw %%es\n\tmovw %1, %%es\n\tmovw %%es:(%%bx), %0\n\tpopw %%es"
                 : "=r"(value)
                 : "r"(segment), "b"(offset)
                 : "memory");
    return value;
}

void PokeWord(std::uint16_t segment, std::uint16_t offset, std::uint16_t value) {
    asm volatile("pushw %%es\n\tmovw %0, %%es\n\tmovw %2, %%es:(%%bx)\n\tpopw %%es"
                 :
                 : "r"(segment), "b"(offset), "r"(value)
                 : "memory");
}

struct Screen {
    std::uint16_t segment;
    std::uint16_t pageOffset;
    std::uint8_t page;
    std::uint8_t columns;
    std::uint8_t rows;
    std::uint8_t row;
    std::uint8_t column;
};

// The registers that a video BIOS service (int 10h) takes and gives back.
struct VideoRegisters {
    std::uint16_t ax;
    std::uint16_t bx;
    std::uint16_t cx;
    std::uint16_t dx;
};

// The BIOS video services. Some BIOSes change registers that a service does not return (AX after
// reading the cursor, BP when scrolling), so every register is taken as changed.
VideoRegisters VideoService(VideoRegisters r) {
    asm volatile("pushw %%bp\n\tint $0x10\n\tpopw %%bp"
                 : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx)
                 :
                 : "si", "di", "memory", "cc");
    return r;
}

Screen CurrentScreen() {
    const VideoRegisters mode = VideoService({0x0F00, 0, 0, 0});
    Screen screen{};
    screen.page = static_cast<std::uint8_t>(mode.bx >> 8);
    screen.segment = (mode.ax & 0xFF) == kMonochromeMode ? kMonochromeSegment : kColourSegment;
    screen.columns = static_cast<std::uint8_t>(PeekWord(kBiosDataSegment, kBiosColumns));
    screen.pageOffset = PeekWord(kBiosDataSegment, kBiosPageOffset);
    const std::uint8_t lastRow = static_cast<std::uint8_t>(PeekWord(kBiosDataSegment, kBiosLastRow));
    screen.rows = lastRow == 0 ? 25 : static_cast<std::uint8_t>(lastRow + 1);  // the oldest adapters keep no row count
    const VideoRegisters cursor = VideoService({0x0300, static_cast<std::uint16_t>(screen.page * 256U), 0, 0});
    screen.row = static_cast<std::uint8_t>(cursor.dx >> 8);
    screen.column = static_cast<std::uint8_t>(cursor.dx);
    return screen;
}

void ScrollUp(const Screen& screen) {
    VideoService({0x0601, static_cast<std::uint16_t>(kReportAttribute * 256U), 0,
                  static_cast<std::uint16_t>((screen.rows - 1U) * 256U + (screen.columns - 1U))});
}

void NewLine(Screen& screen) {
    screen.column = 0;
    if (screen.row + 1 < screen.rows) {
        ++screen.row;
    } else {
        ScrollUp(screen);
    }
}

void SetCursor(const Screen& screen) {
    VideoService({0x0200, static_cast<std::uint16_t>(screen.page * 256U), 0,
                  static_cast<std::uint16_t>(screen.row * 256U + screen.column)});
}

}  // namespace

int WriteStandardOutput(const unsigned char* bytes, std::size_t count) {
    criticalErrorCode = kNoCriticalError;
    DosRegisters r{Function(0x40), kStandardOutput, static_cast<std::uint16_t>(count), Near(bytes), OwnSegment()};
    if (CallDos(r)) {
        return RefusalForExtendedError(ExtendedError());
    }
    if (criticalErrorCode != kNoCriticalError) {
        return RefusalForCriticalError(criticalErrorCode);
    }
    // DOS takes fewer bytes than asked only when the disk is full; that loses routes.
    if (r.ax < count) {
        return kDiskFull;
    }
    return 0;
}

void HoldOffBreak() {
    SetVector(kControlCVector, FarPointer{Near(IgnoreBreakHandler), OwnSegment()});
    savedBreakVector = GetVector(kBreakVector);
    SetVector(kBreakVector, FarPointer{Near(IgnoreBreakHandler), OwnSegment()});
    breakHooked = true;
    MakeOutputRaw();
}

// Starts a new line first, always, then writes the report in light grey on black where the
// cursor stands, and leaves the cursor behind it.
void ShowFatalReport(const unsigned char* bytes, std::size_t count) {
    Screen screen = CurrentScreen();
    NewLine(screen);
    for (std::size_t i = 0; i < count; ++i) {
        if (screen.column >= screen.columns) {
            NewLine(screen);
        }
        const auto cell = static_cast<std::uint16_t>(screen.pageOffset + (screen.row * screen.columns + screen.column) * 2);
        PokeWord(screen.segment, cell, static_cast<std::uint16_t>((kReportAttribute << 8) | bytes[i]));
        ++screen.column;
    }
    SetCursor(screen);
}

// DOS restores the Ctrl+C and critical-error vectors when a program ends, but not the BIOS's
// Ctrl+Break vector: left pointing into this program, the next Ctrl+Break would jump into freed
// memory.
void EndProcess(std::uint8_t status) {
    RestoreOutputMode();
    RestoreBreakVector();
    DosRegisters r{Function(0x4C, status), 0, 0, 0, OwnSegment()};
    (void)CallDos(r);
    __builtin_unreachable();
}

namespace dos {

void HookCriticalErrors() { SetVector(kCriticalErrorVector, FarPointer{Near(CriticalErrorHandler), OwnSegment()}); }

}  // namespace dos
}  // namespace platform
