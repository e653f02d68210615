#!/bin/sh
# A child program for the shell's key tests: sh key_reader.sh OUT ON OFF
# writes ON (the modes it sets, in printf %b escapes), says "ready" on the screen
# and in OUT.ready, reads its terminal raw until a Z, writes OFF and puts
# the bytes it read, in hex, on the screen and in OUT.
stty raw -echo
printf '%bready\r\n' "$2"
echo ready >"$1.ready"
got=
while b=$(dd bs=1 count=1 2>/dev/null | od -An -tx1 | tr -d ' '); [ -n "$b" ] && [ "$b" != 5a ]; do
  got="$got $b"
done
printf '%b' "$3"
stty sane
echo "got:$got" | tee "$1"
