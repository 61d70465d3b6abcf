// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// CONMODE.COM, for the DOS tests: writes the console's device information (function 44h, 00h)
// as two bytes to standard output. It asks about standard input, which the shell opened on the
// console together with standard output, so the answer is the console's even while standard
// output is redirected: a test can tell whether a program put the console's mode back.
        .code16
        .section .text.start, "ax"
        .globl  _start
_start:
        movw    $0x4400, %ax
        xorw    %bx, %bx
        int     $0x21
        movw    %dx, mode
        movw    $0x4000, %ax
        movw    $1, %bx
        movw    $2, %cx
        movw    $mode, %dx
        int     $0x21
        movw    $0x4C00, %ax
        int     $0x21

        .section .bss
mode:   .space  2
