// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// CELLS.COM, for the DOS tests: writes the 80x25 colour text screen to standard output as the
// display adapter holds it, character and attribute of each cell (4000 bytes), then the cursor's
// place as the adapter's CRT controller shows it (cell number, low byte first), so that a test
// reads what the user saw, wherever the program's own output went.
        .code16
        .section .text.start, "ax"
        .globl  _start
        .set    SCREEN_BYTES, 80 * 25 * 2
        .set    CRTC_INDEX, 0x3D4
        .set    CURSOR_HIGH, 0x0E
        .set    CURSOR_LOW, 0x0F
_start:
        movw    $0xB800, %ax
        movw    %ax, %ds
        xorw    %si, %si
        movw    %cs, %ax
        movw    %ax, %es
        movw    $cells, %di
        movw    $SCREEN_BYTES / 2, %cx
        cld
        rep movsw
        movw    %cs, %ax
        movw    %ax, %ds
        movw    $CRTC_INDEX, %dx
        movb    $CURSOR_HIGH, %al
        outb    %al, %dx
        incw    %dx
        inb     %dx, %al
        movb    %al, cursor + 1
        decw    %dx
        movb    $CURSOR_LOW, %al
        outb    %al, %dx
        incw    %dx
        inb     %dx, %al
        movb    %al, cursor
        movw    $0x4000, %ax
        movw    $1, %bx
        movw    $SCREEN_BYTES + 2, %cx
        movw    $cells, %dx
        int     $0x21
        movw    $0x4C00, %ax
        int     $0x21

        .section .bss
cells:  .space  SCREEN_BYTES
cursor: .space  2
