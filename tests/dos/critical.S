// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// CRITICAL.COM, for the DOS tests: stays resident and turns the next write to standard output
// (function 40h, handle 1) into a DOS critical error, as a failing disk or printer would: it
// raises int 24h with the error code in DI, the first time 00h, then 01h, and so on. When the
// handler answers Ignore the write comes back as done; any other answer ends the program with
// status 9. So every code reaches the program's handler, which the emulator's own DOS raised for
// none of the devices and drives tried.
        .code16
        .section .text.start, "ax"
        .globl  _start
_start:
        jmp     install

old_dos:        .long   0
next_code:      .word   0
        .set    WRITE_ON_DISK_C, 0x3902 // AH: a write, every answer allowed; AL: drive C
        .set    IGNORE, 0
        .set    ANSWER_REFUSED, 9

dos_call:
        cmpb    $0x40, %ah
        jne     pass
        cmpw    $1, %bx
        jne     pass
        pushw   %ax
        pushw   %di
        pushw   %bp
        pushw   %si
        movw    %cs:next_code, %di
        incw    %cs:next_code
        movw    $WRITE_ON_DISK_C, %ax
        int     $0x24
        popw    %si
        popw    %bp
        popw    %di
        cmpb    $IGNORE, %al
        popw    %ax
        jne     refused
        movw    %cx, %ax                // the write "done": all bytes, carry clear
        pushw   %bp
        movw    %sp, %bp
        andw    $0xFFFE, 6(%bp)
        popw    %bp
        iret
refused:
        movw    $(0x4C00 | ANSWER_REFUSED), %ax
pass:
        ljmp    *%cs:old_dos

install:
        movw    $0x3521, %ax
        int     $0x21
        movw    %bx, old_dos
        movw    %es, old_dos + 2
        movw    $0x2521, %ax
        movw    $dos_call, %dx
        int     $0x21
        movw    $install + 15, %dx
        movb    $4, %cl
        shrw    %cl, %dx
        movw    $0x3100, %ax
        int     $0x21
