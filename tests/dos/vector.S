// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// VECTOR.COM, for the DOS tests: writes the four bytes of the Ctrl+Break vector (int 1Bh),
// offset then segment, to standard output, so a test can tell whether a program restored it.
        .code16
        .section .text.start, "ax"
        .globl  _start
_start:
        movw    $0x351B, %ax
        int     $0x21
        movw    %bx, vector
        movw    %es, vector + 2
        movw    $0x4000, %ax
        movw    $1, %bx
        movw    $4, %cx
        movw    $vector, %dx
        int     $0x21
        movw    $0x4C00, %ax
        int     $0x21

        .section .bss
vector: .space  4
