// The DOS program entry, reached from the start-up code.
#include "generator/run.h"
#include "platform/dos/dos.h"
#include "platform/platform.h"

namespace {

// DOS holds no longer command tail than its prefix has room for.
constinit tarvelin::CommandTailRoom<sizeof programSegmentPrefix.tail> tail;

}  // namespace

void TarvelinDosMain() {
    platform::dos::HookCriticalErrors();
    platform::HoldOffBreak();
    for (std::uint8_t i = 0; i < programSegmentPrefix.tailLength && tail.Append(programSegmentPrefix.tail[i]); ++i) {
    }
    platform::EndProcess(tarvelin::RunProgram(tail));
}
