// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// The POSIX program entry. No condition of a POSIX system stands for the DOS start-up checks, so
// the run starts at once.
#include "generator/run.h"
#include "platform/posix/posix.h"
#include "port/platform.h"

namespace {

constinit tarvelin::CommandTail tail;

}  // namespace

int main(int argc, char** argv) {
    platform::HoldOffBreak();
    platform::posix::TakeFileSizeLimitAsFullDisk();
    platform::AnswerRequest(platform::posix::RequestInArguments(argc, argv));
    platform::posix::JoinArguments(argc, argv, tail);
    platform::EndProcess(tarvelin::RunProgram(tail));
}
