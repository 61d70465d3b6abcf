#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""Writes a UTF-8 text file with every line ending in CR LF, as the Windows zips carry their text:
the editors of older Windows (XP's Notepad) show a file of LF alone as one long line.

Usage: windows_text.py SOURCE TARGET"""
import sys


def windows_text(text):
    return text.replace("\r\n", "\n").replace("\n", "\r\n")


def main():
    source, target = sys.argv[1:]
    with open(source, encoding="utf-8", newline="") as text, open(target, "w", encoding="utf-8", newline="") as out:
        out.write(windows_text(text.read()))


if __name__ == "__main__":
    main()
