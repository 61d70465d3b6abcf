// The platform layer on DOS: writing through function 40h, the critical-error, Ctrl+C and
// Ctrl+Break hooks, and the fatal report written straight into the text screen.
#include <cstdint>

#include "platform/platform.h"
#include "platform/refusals.h"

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

struct FarPointer {
    std::uint16_t offset;
    std::uint16_t segment;
};

FarPointer savedBreakVector{0, 0};
bool breakHooked = false;

std::uint16_t Near(const void* p) { return static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(p)); }

std::uint16_t Near(void (*p)()) { return static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(p)); }

FarPointer GetVector(std::uint8_t vector) {
    std::uint16_t offset = 0;
    std::uint16_t segment = 0;
    asm volatile("pushw %%es\n\tint $0x21\n\tmovw %%es, %1\n\tpopw %%es"
                 : "=b"(offset), "=r"(segment)
                 : "a"(static_cast<std::uint16_t>(0x3500 | vector))
                 : "memory");
    return FarPointer{offset, segment};
}

void SetVector(std::uint8_t vector, FarPointer handler) {
    asm volatile("pushw %%ds\n\tmovw %1, %%ds\n\tint $0x21\n\tpopw %%ds"
                 :
                 : "a"(static_cast<std::uint16_t>(0x2500 | vector)), "r"(handler.segment), "d"(handler.offset)
                 : "memory");
}

std::uint16_t CodeSegment() {
    std::uint16_t segment = 0;
    asm("movw %%cs, %0" : "=r"(segment));
    return segment;
}

void RestoreBreakVector() {
    if (breakHooked) {
        SetVector(kBreakVector, savedBreakVector);
        breakHooked = false;
    }
}

// The DOS extended error of the last failed call (function 59h). The call overwrites nearly
// every register, DS, ES and BP included, so those are kept around it.
std::uint16_t ExtendedError() {
    std::uint16_t error = 0;
    asm volatile("pushw %%ds\n\tpushw %%es\n\tpushw %%bp\n\txorw %%bx, %%bx\n\tint $0x21\n\tpopw %%bp\n\tpopw %%es\n\tpopw %%ds"
                 : "=a"(error)
                 : "a"(static_cast<std::uint16_t>(0x5900))
                 : "bx", "cx", "dx", "si", "di", "memory", "cc");
    return error;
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

struct Registers {
    std::uint16_t ax;
    std::uint16_t bx;
    std::uint16_t cx;
    std::uint16_t dx;
};

// The BIOS video services. Some BIOSes change registers that a service does not return (AX after
// reading the cursor, BP when scrolling), so every register is taken as changed.
Registers VideoService(Registers r) {
    asm volatile("pushw %%bp\n\tint $0x10\n\tpopw %%bp"
                 : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx)
                 :
                 : "si", "di", "memory", "cc");
    return r;
}

Screen CurrentScreen() {
    const Registers mode = VideoService({0x0F00, 0, 0, 0});
    Screen screen{};
    screen.page = static_cast<std::uint8_t>(mode.bx >> 8);
    screen.segment = (mode.ax & 0xFF) == kMonochromeMode ? kMonochromeSegment : kColourSegment;
    screen.columns = static_cast<std::uint8_t>(PeekWord(kBiosDataSegment, kBiosColumns));
    screen.pageOffset = PeekWord(kBiosDataSegment, kBiosPageOffset);
    const std::uint8_t lastRow = static_cast<std::uint8_t>(PeekWord(kBiosDataSegment, kBiosLastRow));
    screen.rows = lastRow == 0 ? 25 : static_cast<std::uint8_t>(lastRow + 1);  // the oldest adapters keep no row count
    const Registers cursor = VideoService({0x0300, static_cast<std::uint16_t>(screen.page * 256U), 0, 0});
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
    std::uint16_t written = 0;
    bool failed = false;
    asm volatile("int $0x21"
                 : "=a"(written), "=@ccc"(failed)
                 : "a"(std::uint16_t{0x4000}), "b"(std::uint16_t{1}), "c"(static_cast<std::uint16_t>(count)),
                   "d"(Near(bytes))
                 : "memory");
    if (failed) {
        return RefusalForExtendedError(ExtendedError());
    }
    if (criticalErrorCode != kNoCriticalError) {
        return RefusalForCriticalError(criticalErrorCode);
    }
    // DOS takes fewer bytes than asked only when the disk is full; that loses routes.
    if (written < count) {
        return kDiskFull;
    }
    return 0;
}

void HoldOffBreak() {
    SetVector(kControlCVector, FarPointer{Near(IgnoreBreakHandler), CodeSegment()});
    savedBreakVector = GetVector(kBreakVector);
    SetVector(kBreakVector, FarPointer{Near(IgnoreBreakHandler), CodeSegment()});
    breakHooked = true;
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
    RestoreBreakVector();
    asm volatile("int $0x21" : : "a"(static_cast<std::uint16_t>(0x4C00 | status)));
    __builtin_unreachable();
}

namespace dos {

void HookCriticalErrors() { SetVector(kCriticalErrorVector, FarPointer{Near(CriticalErrorHandler), CodeSegment()}); }

}  // namespace dos
}  // namespace platform
