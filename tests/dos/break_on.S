// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// BREAKON.COM, for the DOS tests: stays resident and makes DOS act on the break keys at every
// DOS call, as a DOS with BREAK ON does (the emulator's DOS looks for them only while a program
// reads the keyboard). Ctrl+Break is only remembered when it comes (int 1Bh), Ctrl+C is found in
// the keyboard buffer; at the next DOS call either one writes "^C" and a line end to standard
// output and raises int 23h. As DOS does, the call goes on when the handler returns with IRET
// (or RETF with the carry flag clear), and the program ends when it returns with RETF and the
// carry flag set, or when it has no handler of its own: the one it started with is DOS's.
        .code16
        .section .text.start, "ax"
        .globl  _start
_start:
        jmp     install

old_dos:        .long   0
dos_break:      .long   0               // int 23h as it was when this helper was installed
stack_before:   .word   0
flags_after:    .word   0
pending:        .byte   0
echoing:        .byte   0
echo:           .ascii  "^C\r\n"
        .set    ECHO_LENGTH, 4
        .set    CONTROL_C, 3

break_key:
        movb    $1, %cs:pending
        iret

dos_call:
        cmpb    $0, %cs:echoing         // the echo's own write
        jne     pass
        pushw   %ax
        cmpb    $0, %cs:pending
        jne     act
look:
        movb    $1, %ah                 // a key waiting?
        int     $0x16
        jz      no_break
        testw   %ax, %ax                // the BIOS's own mark of a Ctrl+Break: drop it
        jnz     1f
        xorb    %ah, %ah
        int     $0x16
        jmp     look
1:      cmpb    $CONTROL_C, %al
        jne     no_break
        xorb    %ah, %ah
        int     $0x16
act:
        movb    $0, %cs:pending
        movb    $1, %cs:echoing
        pushw   %ds
        pushw   %bx
        pushw   %cx
        pushw   %dx
        movw    %cs, %ax
        movw    %ax, %ds
        movw    $0x4000, %ax
        movw    $1, %bx
        movw    $ECHO_LENGTH, %cx
        movw    $echo, %dx
        pushf
        lcall   *%cs:old_dos
        popw    %dx
        popw    %cx
        popw    %bx
        movb    $0, %cs:echoing
        xorw    %ax, %ax                // the program's own handler, or DOS's?
        movw    %ax, %ds
        movw    0x23 * 4, %ax
        cmpw    %ax, %cs:dos_break
        jne     own_handler
        movw    0x23 * 4 + 2, %ax
        cmpw    %ax, %cs:dos_break + 2
        jne     own_handler
        popw    %ds
        popw    %ax
end_program:
        movw    $0x4C00, %ax
        int     $0x21
own_handler:
        popw    %ds
        popw    %ax
        movw    %sp, %cs:stack_before
        int     $0x23                   // with the caller's registers, as DOS raises it
        pushf
        popw    %cs:flags_after
        cmpw    %sp, %cs:stack_before
        je      pass                    // IRET
        addw    $2, %sp                 // RETF: the flags are still on the stack
        testb   $1, %cs:flags_after
        jnz     end_program
        jmp     pass
no_break:
        popw    %ax
pass:
        ljmp    *%cs:old_dos

install:
        movw    $0x3523, %ax
        int     $0x21
        movw    %bx, dos_break
        movw    %es, dos_break + 2
        movw    $0x3521, %ax
        int     $0x21
        movw    %bx, old_dos
        movw    %es, old_dos + 2
        movw    $0x2521, %ax
        movw    $dos_call, %dx
        int     $0x21
        movw    $0x251B, %ax
        movw    $break_key, %dx
        int     $0x21
        movw    $install + 15, %dx      // keep the prefix and everything above, in paragraphs
        movb    $4, %cl
        shrw    %cl, %dx
        movw    $0x3100, %ax
        int     $0x21
