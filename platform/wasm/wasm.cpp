// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// The platform layer in the browser: every service is an import that the page's script provides.
#include "platform/wasm/wasm.h"

#include "port/platform.h"

namespace platform {

int WriteStandardOutput(const unsigned char* bytes, std::size_t count) { return wasm::ImportedWrite(bytes, count); }

// A page has no break keys, and a run never waits for anything that could be interrupted.
void HoldOffBreak() {}

void ShowFatalReport(const unsigned char* bytes, std::size_t count) { wasm::ImportedFatalReport(bytes, count); }

void EndProcess(std::uint8_t status) {
    wasm::ImportedEnd(status);
    __builtin_unreachable();
}

}  // namespace platform
