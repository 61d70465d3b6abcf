// The POSIX program entry hands its argument vector to the platform layer here.
#pragma once

namespace platform::posix {

// The command tail is argv[1..] joined with one blank between the arguments, bytes as they are.
void TakeArguments(int argc, char** argv);

}  // namespace platform::posix
