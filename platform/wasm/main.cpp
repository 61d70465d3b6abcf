// The module's entry: the page writes the command tail, already in code page 437, into the
// buffer and then calls Run with its length; each run gets a fresh instance of the module.
#include "generator/run.h"
#include "platform/platform.h"

namespace {

unsigned char tail[tarvelin::kCommandTailRoom];

}  // namespace

extern "C" {

__attribute__((export_name("command_tail"))) unsigned char* CommandTailBuffer() { return tail; }

__attribute__((export_name("command_tail_capacity"))) std::size_t CommandTailCapacity() { return sizeof tail; }

// The page never passes more than the buffer holds (command_tail_capacity).
__attribute__((export_name("run"))) void Run(std::size_t length) {
    platform::HoldOffBreak();
    platform::EndProcess(tarvelin::RunProgram(tail, length));
}
}
