// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// What the web page's script and the module's entry share beyond the common platform interface:
// the names under which the page provides the platform's three services.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::wasm {

// The page's script supplies these as imports of the module "tarvelin"; their names are the
// contract with it (see page.js).
extern "C" {
// One write request: the page keeps the bytes and answers 0, as a file that takes them does.
__attribute__((import_module("tarvelin"), import_name("write_standard_output"))) int
ImportedWrite(const unsigned char* bytes, std::size_t count);
// The fatal report, for the page's console panel.
__attribute__((import_module("tarvelin"), import_name("show_fatal_report"))) void
ImportedFatalReport(const unsigned char* bytes, std::size_t count);
// Never returns: the page throws, which unwinds the module's stack up to its own call.
__attribute__((import_module("tarvelin"), import_name("end_process"))) void ImportedEnd(std::uint32_t status);
}

}  // namespace platform::wasm
