#!/bin/bash
# What the notepad's Write and Add keep when the program ends in the middle of
# them, and when two notepads use one file at once, run headless with real
# files: every ending before the first whole line leaves the old message as
# it was, and after it the new message holds that line; a temporary left by
# SIGKILL is never listed and goes with the next Write; two Adds keep every
# line of both; a Write or Add of a file another notepad writes, and a Write
# of a file another adds to, is refused with "Permission denied".
# Prints the table of endings it checked.
ZONEDIAL=$(realpath "$1")
. "$(dirname "$0")/endings_lib.sh"

export ZONEDIAL_INTERFACE=headless ZONEDIAL_AUDIO=off ZONEDIAL_COUNT_US=0 LC_ALL=C.UTF-8
OLD=$'"OLD1"\r\n"OLD2"\r\n'
TO_NOTEPAD='99\nN\n'

# fresh_message NAME: a working directory with settings and the old message; sets DIR.
fresh_message() {
  fresh "$1"
  printf '%s' "$OLD" >"$DIR/msg.txt"
}

# start NAME DIR FD KEYS: zonedial in DIR, its input a FIFO held open on
# descriptor FD after writing KEYS; sets PID; its output in $WORK/NAME.out.
start() {
  local name=$1 dir=$2 fd=$3 keys=$4
  mkfifo "$WORK/$name.in"
  (cd "$dir" && exec "$ZONEDIAL" <"$WORK/$name.in" >"$WORK/$name.out" 2>"$WORK/$name.err") &
  PID=$!
  disown "$PID"  # its end, SIGKILL too, is looked at here, not reported by the shell
  PIDS+=("$PID")
  eval "exec $fd>\"$WORK/$name.in\""
  type_keys "$fd" "$keys"
}

type_keys() { printf '%b' "$2" >&"$1"; }

# until_output NAME TEXT [COUNT]: until COUNT lines of NAME's output hold TEXT.
until_output() {
  local i
  for ((i = 0; i < 500; i++)); do
    (($(grep -cF -- "$2" "$WORK/$1.out" 2>/dev/null) >= ${3:-1})) && return 0
    sleep 0.02
  done
  fail "$1: never showed '$2'"
  return 1
}

# finish PID: waits at most 5 s for PID to end.
finish() {
  local i
  for ((i = 0; i < 250; i++)); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.02
  done
  kill -KILL "$1" 2>/dev/null && fail "pid $1 did not end"
}

temporaries() { find "$1" -maxdepth 1 -name '.msg.txt.*.tmp' | wc -l; }

# holds FILE BYTES: whether FILE holds exactly BYTES.
holds() { cmp -s "$1" <(printf '%s' "$2"); }

# describe FILE: what the file holds, in a few words for the table.
describe() {
  if [ ! -e "$1" ]; then
    echo missing
  elif holds "$1" "$OLD"; then
    echo old
  elif holds "$1" $'"NEW1"\r\n'; then
    echo new
  else
    echo "$(wc -c <"$1")-bytes"
  fi
}

# --- Each ending, before and after the first whole line of a Write.
printf '%-8s %-7s %-8s %s\n' ending line msg.txt temporaries
for ending in TERM HUP INT USR1 EOF KILL; do
  for phase in before after; do
    name=$ending-$phase
    fresh_message "$name"
    start "$name" "$DIR" 7 "${TO_NOTEPAD}1\nmsg.txt\n"
    until_output "$name" "Type END in capital letters"
    if [ "$phase" = after ]; then
      type_keys 7 'NEW1\n'
      until_output "$name" "> NEW1"
    fi
    if [ "$ending" = EOF ]; then
      exec 7>&-
    else
      kill -"$ending" "$PID"
    fi
    finish "$PID"
    exec 7>&-
    got=$(describe "$DIR/msg.txt")
    left=$(temporaries "$DIR")
    printf '%-8s %-7s %-8s %s\n' "$ending" "$phase" "$got" "$left"
    want=old
    [ "$phase" = after ] && want=new
    [ "$got" = "$want" ] || fail "$name: msg.txt is $got, not $want"
    if [ "$ending" = KILL ] && [ "$phase" = before ]; then
      [ "$left" = 1 ] || fail "$name: $left temporaries after SIGKILL"
    else
      [ "$left" = 0 ] || fail "$name: $left temporaries left"
    fi
  done
done

# --- SIGKILL's leftover: never listed, removed by the next Write of the name.
DIR=$WORK/KILL-before
(cd "$DIR" && printf '%b' "${TO_NOTEPAD}2\n?\n\n\n4\nQ\n" | "$ZONEDIAL" >"$WORK/listing.out" 2>&1)
grep -q 'MSG.TXT\|msg.txt' "$WORK/listing.out" || fail "the listing shows no msg.txt"
grep -q '\.tmp' "$WORK/listing.out" && fail "the listing shows the temporary"
(cd "$DIR" && printf '%b' "${TO_NOTEPAD}1\nmsg.txt\nNEW1\nEND\n4\nQ\n" | "$ZONEDIAL" >/dev/null 2>&1)
[ "$(describe "$DIR/msg.txt")" = new ] || fail "the Write after SIGKILL did not write"
[ "$(temporaries "$DIR")" = 0 ] || fail "the Write after SIGKILL left the old temporary"

# --- END as the first line still empties the file.
fresh_message end-first
(cd "$DIR" && printf '%b' "${TO_NOTEPAD}1\nmsg.txt\nEND\n4\nQ\n" | "$ZONEDIAL" >/dev/null 2>&1)
[ -f "$DIR/msg.txt" ] && [ ! -s "$DIR/msg.txt" ] || fail "END as the first line: $(describe "$DIR/msg.txt")"

# --- Written in place where a rename would break a hard link, or cannot be
# made (a directory this user may not write to, tried as nobody when root).
fresh_message linked
ln "$DIR/msg.txt" "$DIR/other-name"
(cd "$DIR" && printf '%b' "${TO_NOTEPAD}1\nmsg.txt\nNEW1\nEND\n4\nQ\n" | "$ZONEDIAL" >/dev/null 2>&1)
[ "$(describe "$DIR/other-name")" = new ] || fail "hard link: $(describe "$DIR/other-name")"
AS_NOBODY=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fresh_message unwritable
chmod 755 "$WORK" && chown nobody "$DIR/msg.txt" 2>/dev/null
# Only where nobody can reach the directory and the program (not under a private TMPDIR).
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null &&
  "${AS_NOBODY[@]}" test -x "$DIR" -a -x "$ZONEDIAL"; then
  (cd "$DIR" && printf '%b' "${TO_NOTEPAD}1\nmsg.txt\nNEW1\nEND\n4\nQ\n" |
    "${AS_NOBODY[@]}" "$ZONEDIAL" >"$WORK/unwritable.out" 2>&1)
  [ "$(describe "$DIR/msg.txt")" = new ] ||
    fail "unwritable directory: $(describe "$DIR/msg.txt"): $(tail -c 300 "$WORK/unwritable.out")"
fi

# --- Two Adds at once: every line of both, in the order typed.
fresh_message two-adds
start add-a "$DIR" 7 "${TO_NOTEPAD}5\nmsg.txt\n\n"
until_output add-a "Press ENTER to add..." 2
start add-b "$DIR" 8 "${TO_NOTEPAD}5\nmsg.txt\n\n"
until_output add-b "Press ENTER to add..." 2
for line in A1 B1 A2 B2; do
  case $line in A*) fd=7 who=add-a ;; *) fd=8 who=add-b ;; esac
  type_keys $fd "$line\n"
  until_output $who "> $line"
done
type_keys 7 'END\n4\nQ\n'
type_keys 8 'END\n4\nQ\n'
exec 7>&- 8>&-
for pid in "${PIDS[@]: -2}"; do finish "$pid"; done
holds "$DIR/msg.txt" "$OLD"$'"A1"\r\n"B1"\r\n"A2"\r\n"B2"\r\n' ||
  fail "two Adds: msg.txt holds $(od -c "$DIR/msg.txt" | head -5)"

# --- A Write or an Add while another notepad holds the file: refused with
# "Permission denied" (the error handler's notepad, then the report on the
# retry), and the holder goes on with nothing lost.
# refused WHAT HOLDER_KEYS TEXT COUNT OTHER_CHOICE EXPECTED: the holder
# types its keys until COUNT lines show TEXT; the other notepad tries its
# choice (1 Write, 5 Add) on msg.txt; then the holder writes H1 and ends, and
# msg.txt must hold EXPECTED.
refused() {
  local what=$1 holder_keys=$2 text=$3 count=$4 other_choice=$5 expected=$6
  fresh_message "refused-$what"
  start "holder-$what" "$DIR" 7 "$holder_keys"
  until_output "holder-$what" "$text" "$count"
  local holder=$PID
  (cd "$DIR" && printf '%b' "${TO_NOTEPAD}${other_choice}\nmsg.txt\n\n4\nQ\n" |
    timeout 20 "$ZONEDIAL" >"$WORK/other-$what.out" 2>&1)
  grep -q "Permission denied" "$WORK/other-$what.out" ||
    fail "$what: the second notepad was not refused"
  type_keys 7 'H1\nEND\n4\nQ\n'
  exec 7>&-
  finish "$holder"
  echo "$what: other refused: $(grep -c "Permission denied" "$WORK/other-$what.out")," \
    "msg.txt $(wc -c <"$DIR/msg.txt") bytes"
  holds "$DIR/msg.txt" "$expected" ||
    fail "$what: msg.txt holds $(od -c "$DIR/msg.txt" | head)"
  [ "$(temporaries "$DIR")" = 0 ] || fail "$what: a temporary left"
}
WRITING="${TO_NOTEPAD}1\nmsg.txt\n"
ADDING="${TO_NOTEPAD}5\nmsg.txt\n\n"
# An Add's prompt shows twice: at "Press ENTER to add..." and at "> " below it.
refused write-during-write "$WRITING" "Type END in capital" 1 1 $'"H1"\r\n'
refused add-during-write "$WRITING" "Type END in capital" 1 5 $'"H1"\r\n'
refused write-during-add "$ADDING" "Press ENTER to add..." 2 1 "$OLD"$'"H1"\r\n'

if ((FAILURES > 0)); then
  echo "$FAILURES failure(s)" >&2
  exit 1
fi
echo "all message file checks passed"
