// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// Entry of TARVELIN.COM and the interrupt handlers. Everything up to the processor check runs
// on an 8086, so it uses 16-bit instructions only; compiled code runs only on a 386 or later.
#include "port/exit_status.h"

        .code16
        .set    MEMORY_BLOCK_PARAGRAPHS, 85536 / 16
        .section .text.start, "ax"
        .globl  _start
_start:
        // DOS 1 reports major version 0; it has neither function 4Ch nor an exit status.
        movb    $0x30, %ah
        int     $0x21
        cmpb    $2, %al
        jae     1f
        movw    $no_dos_message, %dx
        movb    $0x09, %ah
        int     $0x21
        int     $0x20
1:
        // DOS gave the program the largest free block and put the stack at the top of the
        // 64 KiB segment, which lies inside the block we keep; shrink the block to what we
        // need, the program segment prefix included.
        movw    $MEMORY_BLOCK_PARAGRAPHS, %bx
        movb    $0x4A, %ah
        int     $0x21
        jnc     2f
        movw    $too_big_message, %dx
        jmp     refuse
2:
        // FLAGS bits 12-15 cannot be cleared on an 8086 and cannot be set in real mode on a 286.
        pushf
        popw    %ax
        movw    %ax, %cx
        andw    $0x0FFF, %ax
        pushw   %ax
        popf
        pushf
        popw    %ax
        andw    $0xF000, %ax
        cmpw    $0xF000, %ax
        je      3f
        orw     $0xF000, %cx
        pushw   %cx
        popf
        pushf
        popw    %ax
        testw   $0xF000, %ax
        jnz     4f
3:
        movw    $no_386_message, %dx
        jmp     refuse
4:
        // A 386 from here on. Compiled code addresses the stack through ESP, so clear its top.
        movzwl  %sp, %esp
        cld
        movw    $__bss_start, %di
        movw    $__bss_end, %cx
        subw    %di, %cx
        xorb    %al, %al
        rep stosb
        calll   TarvelinDosMain

refuse:
        movb    $0x09, %ah
        int     $0x21
        movw    $(0x4C00 | TARVELIN_STATUS_FATAL), %ax
        int     $0x21

// Critical errors (int 24h): remember the error code (low byte of DI) and answer Ignore, so DOS
// asks the user nothing and the write comes back to us.
        .globl  CriticalErrorHandler
CriticalErrorHandler:
        pushw   %ax
        movw    %di, %ax
        xorb    %ah, %ah
        movw    %ax, %cs:criticalErrorCode
        popw    %ax
        movb    $0, %al
        iret

// Ctrl+C (int 23h) and Ctrl+Break (int 1Bh): returning with IRET lets the run go on.
        .globl  IgnoreBreakHandler
IgnoreBreakHandler:
        iret

        .section .data
        .globl  criticalErrorCode
criticalErrorCode:
        .word   0xFFFF
no_dos_message:
        .ascii  "No DOS 2.0+$"
too_big_message:
        .ascii  "Program too big$"
no_386_message:
        .ascii  "No 80386+$"
