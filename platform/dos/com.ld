/*
 * SPDX-FileCopyrightText: 2026 The TARVELIN developers
 *
 * SPDX-License-Identifier: MIT
 */

/* TARVELIN.COM: one 64 KiB segment, loaded at offset 100h behind the program segment prefix.
   Linked as ELF so that unused sections can be dropped; objcopy makes the bare image of it. */
OUTPUT_FORMAT(elf32-i386)
OUTPUT_ARCH(i386)
ENTRY(_start)

/* The stack grows down from the top of the segment; keep this much of it free of code, data
   and heap. The deepest calls (exact number conversions) need about 8 KiB. */
STACK_RESERVE = 16K;

SECTIONS
{
    /* DOS puts the program segment prefix before the program. */
    programSegmentPrefix = 0;
    . = 0x100;
    .text : {
        /* The entry and the interrupt handlers come first, at 100h, where DOS starts the program. */
        KEEP(*(.text.start))
        *(.text .text.*)
    }
    .rodata : { *(.rodata .rodata.*) }
    .data : { *(.data .data.*) }
    .bss (NOLOAD) : {
        __bss_start = .;
        *(.bss .bss.* COMMON)
        . = ALIGN(2);
        __bss_end = .;
    }
    __heap_start = ALIGN(16);
    __heap_end = 0x10000 - STACK_RESERVE;

    /* Static constructors would need start-up code that this program does not have. */
    .init_array : { *(.init_array .init_array.* .ctors .ctors.*) }
    ASSERT(SIZEOF(.init_array) == 0, "static constructors are not run in TARVELIN.COM")
    ASSERT(__heap_start + 4K <= __heap_end, "code, data and stack do not fit the 64 KiB segment")

    /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) *(.debug*) *(.rel*) *(.symtab) *(.strtab) }
}
