// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// CPUTYPE.COM, for the DOS tests: names the processor it runs on ("8086", "80186", "80286",
// "80386" or "80486", without a line end) on standard output, by other means than the program's
// own check of the FLAGS bits, so that a test can prove which processor the emulator really runs.
//   8086 and 80186 push SP as it is after the push; the 80286 and later push it as it was.
//   The 8086 shifts by the whole count in CL; the 80186 and later take it modulo 32.
//   The 80286 leaves 386-only instructions undefined (interrupt 6); the 80386 runs them.
//   The 80486 lets the alignment-check flag (EFLAGS bit 18) be set; the 80386 does not.
        .code16
        .section .text.start, "ax"
        .globl  _start
_start:
        pushw   %sp
        popw    %ax
        cmpw    %sp, %ax
        je      at_least_286
        movb    $33, %cl
        movw    $1, %ax
        shlw    %cl, %ax
        movw    $name_8086, %dx
        testw   %ax, %ax
        jz      report
        movw    $name_80186, %dx
        jmp     report

at_least_286:
        // Catch interrupt 6 while one 386-only instruction runs.
        movw    $0x3506, %ax
        int     $0x21
        movw    %bx, old_int6
        movw    %es, old_int6 + 2
        movw    $0x2506, %ax
        movw    $undefined_opcode, %dx
        int     $0x21
        movb    $0, undefined
        xorw    %bx, %bx
        movzbw  %bl, %ax                // 0F B6: no such instruction before the 80386
after_386_only:
        pushw   %ds
        movw    $0x2506, %ax
        ldsw    old_int6, %dx
        int     $0x21
        popw    %ds
        movw    $name_80286, %dx
        cmpb    $0, undefined
        jne     report
        // A 386 or later from here: try to set the alignment-check flag.
        pushfl
        popl    %eax
        movl    %eax, %ecx
        xorl    $0x40000, %eax
        pushl   %eax
        popfl
        pushfl
        popl    %eax
        pushl   %ecx
        popfl
        xorl    %ecx, %eax
        movw    $name_80386, %dx
        testl   $0x40000, %eax
        jz      report
        movw    $name_80486, %dx

report:
        movw    %dx, %si
        xorw    %cx, %cx
1:      cmpb    $0, (%si)
        je      2f
        incw    %si
        incw    %cx
        jmp     1b
2:      movw    $0x4000, %ax
        movw    $1, %bx
        int     $0x21
        movw    $0x4C00, %ax
        int     $0x21

// The faulting instruction's address is on the stack; go on behind it.
undefined_opcode:
        pushw   %bp
        movw    %sp, %bp
        movw    $after_386_only, 2(%bp)
        popw    %bp
        movb    $1, %cs:undefined
        iret

        .section .data
name_8086:   .asciz "8086"
name_80186:  .asciz "80186"
name_80286:  .asciz "80286"
name_80386:  .asciz "80386"
name_80486:  .asciz "80486"
        .section .bss
old_int6:    .space 4
undefined:   .space 1
