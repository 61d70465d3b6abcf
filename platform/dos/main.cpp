// The DOS program entry, reached from the start-up code.
#include "generator/run.h"
#include "platform/dos/dos.h"
#include "platform/platform.h"

void TarvelinDosMain() {
    platform::dos::HookCriticalErrors();
    platform::HoldOffBreak();
    const platform::dos::CommandTail tail = platform::dos::TailFromPrefix();
    platform::EndProcess(tarvelin::RunProgram(tail.bytes, tail.length));
}
