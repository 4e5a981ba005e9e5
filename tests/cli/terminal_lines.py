#!/usr/bin/env python3
"""Prints the lines a terminal shows for what a program wrote to it (read from the file
named first): a carriage return goes back to the start of the line, ESC [ K clears to its
end, other characters overwrite what is there. Prints a line "<no newline at the end>"
when the last line was left open."""
import re
import sys

data = open(sys.argv[1], "rb").read().decode("utf-8", "replace").replace("\r\n", "\n")
shown = []
for line in data.split("\n"):
    cells, cursor = [], 0
    for part in re.split(r"(\r|\x1b\[K)", line):
        if part == "\r":
            cursor = 0
        elif part == "\x1b[K":
            del cells[cursor:]
        else:
            for ch in part:
                if cursor < len(cells):
                    cells[cursor] = ch
                else:
                    cells.append(ch)
                cursor += 1
    shown.append("".join(cells))
last_open = shown[-1] != ""
for text in shown[:-1]:
    print(text)
if last_open:
    print(shown[-1])
    print("<no newline at the end>")
