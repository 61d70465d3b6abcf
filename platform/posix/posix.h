// What the POSIX program entry needs of the POSIX layer beyond the common platform interface.
#pragma once

#include <cstddef>

namespace platform::posix {

// Joins argv[1..] with one blank between the arguments, bytes as they are, into `tail`, leaving
// out the blanks the joined tail begins with. Stops as soon as `capacity` bytes are held, so a
// tail that fills the buffer is known to be longer than capacity - 1, however long argv is.
// Returns how many bytes it holds.
std::size_t JoinArguments(int argc, char** argv, unsigned char* tail, std::size_t capacity);

// From now on a write beyond the process's file-size limit fails with EFBIG instead of
// ending the process.
void TakeFileSizeLimitAsFullDisk();

}  // namespace platform::posix
