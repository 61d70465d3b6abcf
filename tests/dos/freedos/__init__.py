# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""The parts of the FreeDOS test (run_freedos.py): the QEMU harness that boots the floppy
(qemu), what a run left behind and how its screen is read (runs), and one module for each group
of proofs: the case table, the writes the kernel refuses, the break keys, too little memory and
the FreeDOS package."""
