// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// LOADER.COM, for the DOS tests: runs TARVELIN.COM with less free memory than it needs and ends
// with its exit status, which the shell's LOADFIX does not keep. It gives back all of its own
// memory but 4 KiB, takes all the free memory but 64 KiB for itself, runs the program with
// function 4Bh and reads the status with function 4Dh. With a word on its command tail it leaves
// all the memory free, to show that the status comes through.
#include "run_tarvelin.inc"
        .code16
        .set    KEEP_PARAGRAPHS, 0x1000 / 16
        .set    LEAVE_PARAGRAPHS, 0x10000 / 16
        .section .text.start, "ax"
        .globl  _start
_start:
        movw    $0x1000, %sp            // the stack inside the 4 KiB that stay ours
        movw    $KEEP_PARAGRAPHS, %bx
        movb    $0x4A, %ah
        int     $0x21
        movw    $0x81, %si              // a word on the command tail: leave the memory free (a
        movb    0x80, %cl               // shell may hand over the blank before a redirection)
        xorb    %ch, %ch
        jcxz    shrink
1:      lodsb
        cmpb    $' ', %al
        jne     run
        loop    1b
shrink:
        movw    $0xFFFF, %bx            // how much is there?
        movb    $0x48, %ah
        int     $0x21
        subw    $LEAVE_PARAGRAPHS, %bx
        jbe     run
        movb    $0x48, %ah
        int     $0x21
run:
        run_tarvelin_and_exit

        .section .data
tail:           .byte   0, 0x0D
        run_tarvelin_data
