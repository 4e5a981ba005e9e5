#!/usr/bin/env python3
"""Runs a command on a pseudo-terminal, as a person at a terminal would: standard output
and standard error both go to the same terminal. Writes everything the terminal received
to OUTPUT and exits with the command's exit status (128 + N when signal N ended it).

    pty_run.py OUTPUT [--ctrl-c-after FOLDER COUNT] [--type TEXT] -- COMMAND...

With --ctrl-c-after, Ctrl-C is typed once FOLDER holds COUNT files. With --type, TEXT
(Python escapes: "\\t" for Tab, "\\n" for Enter) is typed at the start, all at once: the
command reads it when it is ready.
"""
import os
import pty
import select
import sys


def main():
    args = sys.argv[1:]
    output = args.pop(0)
    watch = None
    typing = b""
    if args[0] == "--ctrl-c-after":
        watch = (args[1], int(args[2]))
        args = args[3:]
    if args[0] == "--type":
        typing = args[1].encode("utf-8", "surrogateescape").decode("unicode_escape").encode("latin-1")
        args = args[2:]
    assert args.pop(0) == "--"
    pid, master = pty.fork()
    if pid == 0:
        os.execvp(args[0], args)
    if typing:
        os.write(master, typing)
    received = bytearray()
    typed = False
    while True:
        ready, _, _ = select.select([master], [], [], 0.05)
        if ready:
            try:
                chunk = os.read(master, 65536)
            except OSError:
                break
            if not chunk:
                break
            received += chunk
        if watch and not typed:
            folder, count = watch
            if os.path.isdir(folder) and len(os.listdir(folder)) >= count:
                os.write(master, b"\x03")  # the terminal sends SIGINT to the program
                typed = True
    _, status = os.waitpid(pid, 0)
    with open(output, "wb") as f:
        f.write(bytes(received))
    if os.WIFSIGNALED(status):
        sys.exit(128 + os.WTERMSIG(status))
    sys.exit(os.WEXITSTATUS(status))


main()
