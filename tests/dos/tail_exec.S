// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// TAILEXEC.COM, for the DOS tests: runs TARVELIN.COM with a hand-made command tail whose count
// byte says more than the 127-byte field holds, as a program's EXEC (function 4Bh) may give it,
// and ends with its exit status. `TAILEXEC HH` sets the count to the hexadecimal HH (upper-case
// digits); the field holds " WAN 2" and blanks to its end, and a carriage return follows it.
// A program that reads past the field reads its own code as the command line.
#include "run_tarvelin.inc"
        .code16
        .set    KEEP_PARAGRAPHS, 0x1000 / 16
        .section .text.start, "ax"
        .globl  _start
_start:
        movw    $0x1000, %sp            // the stack inside the 4 KiB that stay ours
        movw    $KEEP_PARAGRAPHS, %bx   // give back the rest, for the program to run in
        movb    $0x4A, %ah
        int     $0x21
        movw    $0x81, %si              // the first word of our own tail: the count, in hex
1:      lodsb
        cmpb    $' ', %al
        je      1b
        call    hex_digit
        movb    %al, %ah
        shlb    $4, %ah
        lodsb
        call    hex_digit
        orb     %ah, %al
        movb    %al, tail
        run_tarvelin_and_exit

// AL: the value of the hexadecimal digit in AL ('0'-'9', 'A'-'F').
hex_digit:
        subb    $'0', %al
        cmpb    $9, %al
        jbe     2f
        subb    $'A' - '0' - 10, %al
2:      ret

        .section .data
tail:           .byte   0               // the count, set from our own tail
                .ascii  " WAN 2"
                .fill   127 - 6, 1, ' ' // the field's 127 bytes in all
                .byte   0x0D
        run_tarvelin_data
