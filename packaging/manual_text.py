#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""Writes the manual page as plain UTF-8 text, laid out as man shows it, for the systems that have
no man (the DOS and Windows zips). It knows the requests the page uses and no more, and stops at
any other, so that a request added to the page is not lost from the text unseen; it needs no
formatter, so that every build writes the same bytes.

Usage: manual_text.py PAGE TARGET"""
import re
import sys
import textwrap

WIDTH = 78
BODY = 7
SUBSECTION = 3
TAG_INDENT = 7
# The page's escapes: its special characters, and those that only change the font or stop a
# sequence.
CHARACTERS = {r"\(aq": "'", r"\(dq": '"', r"\(:A": "\u00c4", r"\(bu": "*", r"\-": "-", r"\e": "\\", r"\&": "",
              r"\fB": "", r"\fI": "", r"\fR": "", r"\fP": ""}
ESCAPE = re.compile("|".join(re.escape(escape) for escape in CHARACTERS) + r"|\\.?")
ALTERNATING = {".BR", ".RB", ".IR", ".RI", ".BI", ".IB"}
SAME_FONT = {".B", ".I"}


def character(escape):
    if escape[0] not in CHARACTERS:
        sys.exit(f"manual_text.py does not know the escape {escape[0]}")
    return CHARACTERS[escape[0]]


def plain(text):
    return ESCAPE.sub(character, text)


def arguments(line):
    """A request's arguments: words, or text in double quotes."""
    return [quoted or word for quoted, word in re.findall(r'"([^"]*)"|(\S+)', line)][1:]


class Page:
    def __init__(self):
        self.lines = []
        self.words = []
        self.indent = BODY
        self.shifts = []
        self.hanging = None  # (the tag, the body's indent) of a .TP or .IP paragraph
        self.tag_next = False
        self.verbatim = False
        self.after_heading = False

    def flush(self):
        if not self.words:
            return
        text = " ".join(self.words)
        self.words = []
        if self.hanging:
            tag, body = self.hanging
            self.hanging = None
            first = " " * self.indent + tag
            if len(first) < body:
                lines = textwrap.wrap(text, WIDTH - body, break_on_hyphens=False)
                self.lines.append(first.ljust(body) + lines[0])
                self.lines += [" " * body + line for line in lines[1:]]
                return
            self.lines.append(first)
            indent = body
        else:
            indent = self.indent
        self.lines += textwrap.wrap(text, WIDTH, initial_indent=" " * indent, subsequent_indent=" " * indent,
                                    break_on_hyphens=False)

    def gap(self):
        """A blank line before the next paragraph, but none straight after a heading."""
        self.flush()
        if self.lines and self.lines[-1] != "" and not self.after_heading:
            self.lines.append("")

    def text(self, words):
        self.after_heading = False
        if self.tag_next:
            self.tag_next = False
            self.hanging = (words, self.indent + TAG_INDENT)
        elif self.verbatim:
            self.lines.append(" " * self.indent + words)
        else:
            self.words.append(words)

    def request(self, name, line):
        self.handle(name, line)
        self.after_heading = name in (".SH", ".SS")

    def handle(self, name, line):
        if name == ".TH":
            title, section, date, source, manual = arguments(line)[:5]
            self.header = f"{title}({section})"
            self.lines.append(f"{self.header}{manual.center(WIDTH - 2 * len(self.header))}{self.header}")
            self.footer = f"{source}{date.center(WIDTH - len(source) - len(self.header))}{self.header}"
        elif name in (".SH", ".SS"):
            self.gap()
            self.indent = BODY
            self.lines.append(" " * (0 if name == ".SH" else SUBSECTION) + plain(" ".join(arguments(line))))
        elif name == ".PP":
            self.gap()
        elif name == ".TP":
            self.gap()
            self.tag_next = True
        elif name == ".IP":
            self.gap()
            tag, width = arguments(line)
            self.hanging = (plain(tag), self.indent + int(width))
        elif name == ".RS":
            self.flush()
            self.shifts.append(self.indent)
            self.indent += BODY
        elif name == ".RE":
            self.flush()
            self.indent = self.shifts.pop()
        elif name in (".nf", ".EX"):
            self.flush()
            self.verbatim = True
        elif name in (".fi", ".EE"):
            self.verbatim = False
        elif name == ".br":
            self.flush()
        elif name in SAME_FONT:
            self.text(plain(" ".join(arguments(line))))
        elif name in ALTERNATING:
            self.text(plain("".join(arguments(line))))
        else:
            sys.exit(f"manual_text.py does not know the request {name}")

    def finish(self):
        self.gap()
        self.lines.append(self.footer)
        return "".join(line.rstrip() + "\n" for line in self.lines)


def manual_text(page):
    layout = Page()
    for line in page.splitlines():
        if line.startswith("."):
            layout.request(line.split()[0], line)
        else:
            layout.text(plain(line))
    return layout.finish()


def main():
    page, target = sys.argv[1:]
    with open(page, encoding="utf-8") as source, open(target, "w", encoding="utf-8", newline="\n") as out:
        out.write(manual_text(source.read()))


if __name__ == "__main__":
    main()
