// The POSIX program entry. No condition of a POSIX system stands for the DOS start-up checks, so
// the run starts at once.
#include "generator/run.h"
#include "platform/platform.h"
#include "platform/posix/posix.h"

int main(int argc, char** argv) {
    platform::posix::TakeArguments(argc, argv);
    platform::EndProcess(tarvelin::RunProgram());
}
