// The POSIX program entry. No condition of a POSIX system stands for the DOS start-up checks, so
// the run starts at once.
#include "generator/run.h"
#include "platform/platform.h"
#include "platform/posix/posix.h"

namespace {

constinit tarvelin::CommandTail tail;

}  // namespace

// The environment as main's third parameter, which every POSIX system passes: the C library's
// environ would be one more symbol to look up at start-up.
int main(int argc, char** argv, char** environment) {
    platform::HoldOffBreak();
    platform::posix::JoinArguments(argc, argv, environment, tail);
    platform::EndProcess(tarvelin::RunProgram(tail));
}
