// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// CONTROL.COM, for the DOS tests: a program with no break handlers of its own that writes 2000
// lines, one write request each, and ends with status 3, so that a test can prove that a break
// key pressed during a run really stops a program that does not hold it off. It works a while
// between lines, so that its run lasts about as long as a default run of the program.
        .code16
        .section .text.start, "ax"
        .globl  _start
        .set    LINES, 2000
        .set    COMPLETED, 3
        .set    WORK, 4000
_start:
        movw    $LINES, %si
1:      movw    $WORK, %cx
2:      loop    2b
        movw    $0x4000, %ax
        movw    $1, %bx
        movw    $line_end - line, %cx
        movw    $line, %dx
        int     $0x21
        decw    %si
        jnz     1b
        movw    $(0x4C00 | COMPLETED), %ax
        int     $0x21

        .section .data
line:   .ascii  "CONTROL LINE\r\n"
line_end:
