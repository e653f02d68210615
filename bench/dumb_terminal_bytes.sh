#!/bin/bash
# What zonedial writes to a TERM=dumb terminal (a pseudo-terminal of 80x25)
# for a short session, start-up, 241, 0, when no interface is asked for:
# bytes in all and escape bytes (0x1B) among them.
# Usage: dumb_terminal_bytes.sh [ZONEDIAL]
set -euo pipefail
. "$(dirname "$0")/bench_lib.sh"
zonedial=$(bench_program "${1:-$(dirname "$0")/../build/zonedial}")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf 'C\r\n' >"$dir/Graphics.zd2"
printf 'SA\r\n' >"$dir/config.zd2"
python3 - "$zonedial" "$dir" <<'PY'
import fcntl, os, pty, select, signal, struct, sys, termios, time
program, workdir = sys.argv[1], sys.argv[2]
pid, fd = pty.fork()
if pid == 0:
    os.chdir(workdir)
    env = {"PATH": "/usr/bin:/bin", "HOME": workdir, "LANG": "C.UTF-8", "TERM": "dumb",
           "ZONEDIAL_COUNT_US": "0", "ZONEDIAL_AUDIO": "off"}
    os.execve(program, [program], env)
fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
out = b""
def pump(seconds):
    global out
    end = time.time() + seconds
    while time.time() < end:
        ready, _, _ = select.select([fd], [], [], 0.05)
        if ready:
            try:
                out += os.read(fd, 65536)
            except OSError:
                return
pump(1.5); os.write(fd, b"241\r"); pump(1.5); os.write(fd, b"0\r"); pump(1.5)
if os.waitpid(pid, os.WNOHANG) == (0, 0):
    os.kill(pid, signal.SIGKILL)
    os.waitpid(pid, 0)
print(f"{len(out)} bytes, {out.count(bytes([27]))} escape bytes")
PY
