// What the DOS program entry needs of the DOS layer beyond the common platform interface.
#pragma once

#include <cstdint>

extern "C" {
// Called by the start-up code once DOS, memory and processor have passed their checks; returns
// the exit status.
std::uint8_t TarvelinDosMain();
}

namespace platform::dos {

// From now on DOS asks the user nothing on a critical error; the failed write reports it.
void HookCriticalErrors();

}  // namespace platform::dos
