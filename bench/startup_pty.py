"""Exec to first byte, and to the first frame, of a program on a fresh
pseudo-terminal that answers as a real, non-kitty terminal does: DA1
(ESC [ c) gets a VT220-style reply, the kitty graphics query and anything
else get none, and the kernel knows the cell size, so no cell-size query is
asked. Prints the medians in microseconds: FIRST_BYTE FIRST_FRAME (0 when
FRAME_TEXT is empty).

Usage: startup_pty.py RUNS FRAME_TEXT PROGRAM [ARGUMENT...]
"""

import fcntl
import os
import select
import signal
import statistics
import struct
import sys
import termios
import time

DA1 = b"\x1b[c"
DA1_REPLY = b"\x1b[?62;22c"


def one_run(frame_text, argv):
    start = time.monotonic()
    pid, fd = os.forkpty()
    if pid == 0:
        # 30 rows of 100 cells, 8x16 pixels each.
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 30, 100, 800, 480))
        os.execv(argv[0], argv)
    seen = b""
    answered = 0
    first_byte = frame = None
    deadline = start + 10
    while time.monotonic() < deadline:
        ready, _, _ = select.select([fd], [], [], 0.5)
        if not ready:
            continue
        try:
            chunk = os.read(fd, 65536)
        except OSError:  # the program ended and closed its side
            break
        if not chunk:
            break
        now = time.monotonic()
        if first_byte is None:
            first_byte = now
        seen += chunk
        while seen.count(DA1) > answered:
            os.write(fd, DA1_REPLY)
            answered += 1
        if not frame_text or frame_text in seen:
            frame = now
            break
    try:
        os.kill(pid, signal.SIGTERM)
    except ProcessLookupError:
        pass
    os.waitpid(pid, 0)
    os.close(fd)
    if first_byte is None or frame is None:
        sys.exit(f"{argv[0]}: no first frame within 10 s")
    return (first_byte - start) * 1e6, (frame - start) * 1e6


def main():
    runs = int(sys.argv[1])
    frame_text = sys.argv[2].encode()
    argv = sys.argv[3:]
    results = [one_run(frame_text, argv) for _ in range(runs)]
    first = statistics.median(r[0] for r in results)
    frame = statistics.median(r[1] for r in results) if frame_text else 0
    print(f"{first:.0f} {frame:.0f}")


main()
