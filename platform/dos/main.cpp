// The DOS program entry, reached from the start-up code.
#include "generator/run.h"
#include "platform/dos/dos.h"
#include "platform/platform.h"

std::uint8_t TarvelinDosMain() {
    platform::dos::HookCriticalErrors();
    platform::EndProcess(tarvelin::RunProgram());
}
