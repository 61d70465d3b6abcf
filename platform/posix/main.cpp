// The POSIX program entry. No condition of a POSIX system stands for the DOS start-up checks, so
// the run starts at once.
#include "generator/run.h"
#include "platform/platform.h"
#include "platform/posix/posix.h"

namespace {

// One byte more than the longest text: a tail that fills it is too long, and the run says so.
unsigned char tail[tarvelin::Text::kMaxLength + 1];

}  // namespace

int main(int argc, char** argv) {
    platform::HoldOffBreak();
    const std::size_t length = platform::posix::JoinArguments(argc, argv, tail, sizeof tail);
    platform::EndProcess(tarvelin::RunProgram(tail, length));
}
