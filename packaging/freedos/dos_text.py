#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""Writes a UTF-8 text file as a DOS text file: code page 437, every line ending in CR LF. A
character that code page 437 lacks is written as its Unicode name in brackets, such as
<U+20AC>, so that the text still says which one it was.

Usage: dos_text.py SOURCE TARGET"""
import sys


def cp437(character):
    try:
        return character.encode("cp437")
    except UnicodeEncodeError:
        return f"<U+{ord(character):04X}>".encode()


def dos_text(text):
    lines = text.replace("\r\n", "\n").split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    return b"".join(cp437(character) for character in "".join(line + "\r\n" for line in lines))


def main():
    source, target = sys.argv[1:]
    with open(source, encoding="utf-8") as text, open(target, "wb") as out:
        out.write(dos_text(text.read()))


if __name__ == "__main__":
    main()
