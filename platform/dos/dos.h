// What the DOS program entry needs of the DOS layer beyond the common platform interface.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {
// Called by the start-up code once DOS, memory and processor have passed their checks; ends the
// process itself.
[[noreturn]] void TarvelinDosMain();
}

namespace platform::dos {

struct CommandTail {
    const unsigned char* bytes;
    std::size_t length;
};

// The command tail that DOS left in the program segment prefix.
CommandTail TailFromPrefix();

// From now on DOS asks the user nothing on a critical error; the failed write reports it.
void HookCriticalErrors();

}  // namespace platform::dos
