// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// QUIT.COM, for the FreeDOS test: ends the QEMU session from the batch file through the
// isa-debug-exit device at port F4h, so that QEMU exits with status 1 ((0 << 1) | 1). Any other
// end of a session (a time-out, a hang at a prompt) is then seen as what it is.
        .code16
        .section .text.start, "ax"
        .globl  _start
        .set    DEBUG_EXIT_PORT, 0xF4
_start:
        movb    $0, %al
        outb    %al, $DEBUG_EXIT_PORT
        movw    $0x4C00, %ax            // only when there is no such device
        int     $0x21
