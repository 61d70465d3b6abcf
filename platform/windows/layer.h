// What the Windows program entry and layer need beyond the common platform interface: the two
// translations between Windows and the run. Neither calls Windows, so the host tests hold them
// against their tables.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::windows {

// The command tail of a UTF-16 command line (NUL-terminated, as GetCommandLineW gives it) in
// code page 437: the program name skipped as the C runtime reads it (a quote toggles quoting; the
// name ends at the first blank or tab outside quotes), then the blanks and tabs after it, and the
// rest as it stands, quotes included. A surrogate pair is one character. Stops as soon as
// `capacity` bytes are held, so a tail that fills the buffer is known to be too long. Returns how
// many bytes it holds.
std::size_t TailFromCommandLine(const char16_t* line, unsigned char* tail, std::size_t capacity);

// The fatal error number of a write that Windows refused with this error code (GetLastError).
int RefusalForWindowsError(std::uint32_t code);

}  // namespace platform::windows
