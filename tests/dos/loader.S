// LOADER.COM, for the DOS tests: runs TARVELIN.COM with less free memory than it needs and ends
// with its exit status, which the shell's LOADFIX does not keep. It gives back all of its own
// memory but 4 KiB, takes all the free memory but 64 KiB for itself, runs the program with
// function 4Bh and reads the status with function 4Dh. With a word on its command tail it leaves
// all the memory free, to show that the status comes through.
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
        movw    %cs, %ax
        movw    %ax, tail_segment
        movw    %ax, fcb_segment
        movw    %ax, fcb_segment + 4
        movw    %sp, saved_sp           // DOS 2 keeps no register across function 4Bh
        movw    $0x4B00, %ax
        movw    $program, %dx
        movw    $parameters, %bx
        int     $0x21
        movw    %cs, %bx
        movw    %bx, %ss
        movw    %cs:saved_sp, %sp
        movw    %bx, %ds
        movw    %bx, %es
        movb    $0xFF, %al              // could not run it at all
        jc      done
        movb    $0x4D, %ah
        int     $0x21
done:
        movb    $0x4C, %ah
        int     $0x21

        .section .data
program:        .asciz  "TARVELIN.COM"
tail:           .byte   0, 0x0D
parameters:     .word   0               // the environment: this program's
                .word   tail
tail_segment:   .word   0
                .word   0x5C
fcb_segment:    .word   0, 0x6C, 0
saved_sp:       .word   0
