// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// SCREEN.COM, for the DOS tests: writes the characters of the colour text screen, one line per
// row with CR LF, into SCREEN.TXT in the current folder, so the host can read what the user saw.
        .code16
        .section .text.start, "ax"
        .globl  _start
_start:
        movw    $0x3C00, %ax            // create SCREEN.TXT
        xorw    %cx, %cx
        movw    $file_name, %dx
        int     $0x21
        jc      done
        movw    %ax, handle
        pushw   %ds
        movw    $0x0040, %ax            // the BIOS keeps the screen's size
        movw    %ax, %ds
        movw    0x004A, %cx
        movb    0x0084, %dl
        popw    %ds
        movw    %cx, columns
        incb    %dl
        movb    %dl, rows
        movw    $0xB800, %ax
        movw    %ax, %es
        xorw    %si, %si
next_row:
        movw    $line, %di
        movw    columns, %cx
next_column:
        movb    %es:(%si), %al
        movb    %al, (%di)
        addw    $2, %si
        incw    %di
        loop    next_column
        movw    $0x0A0D, (%di)
        movw    columns, %cx
        addw    $2, %cx
        movw    $0x4000, %ax
        movw    handle, %bx
        movw    $line, %dx
        int     $0x21
        decb    rows
        jnz     next_row
        movw    $0x3E00, %ax
        movw    handle, %bx
        int     $0x21
done:
        movw    $0x4C00, %ax
        int     $0x21

        .section .data
file_name:
        .asciz  "SCREEN.TXT"
        .section .bss
handle: .word   0
columns: .word  0
rows:   .byte   0
line:   .space  260
