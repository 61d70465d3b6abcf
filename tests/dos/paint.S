// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// PAINT.COM, for the DOS tests: fills the 80x25 colour text screen with blanks in yellow on blue
// and puts the cursor at the top left, as CLS does but in a colour of its own, so that a test can
// tell the cells a program wrote, with their attribute, from the ones it left alone.
        .code16
        .section .text.start, "ax"
        .globl  _start
        .set    CELLS, 80 * 25
        .set    PAINTED_BLANK, 0x1E20   // attribute 1Eh, character blank
_start:
        movw    $0xB800, %ax
        movw    %ax, %es
        xorw    %di, %di
        movw    $PAINTED_BLANK, %ax
        movw    $CELLS, %cx
        cld
        rep stosw
        movb    $0x02, %ah              // the cursor to row 0, column 0 of page 0
        xorb    %bh, %bh
        xorw    %dx, %dx
        int     $0x10
        movw    $0x4C00, %ax
        int     $0x21
