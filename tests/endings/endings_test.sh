#!/bin/bash
# How zonedial and zonedial-setup end, run headless: each terminating signal
# gives 128+N and SIGPIPE and SIGXFSZ are errors of the write; output that
# cannot be written (headless and teletype) ends the program at once; a closed
# standard descriptor is as /dev/null; a signal ends a large read at once;
# a child ignoring the hang-up does not outlive the program whichever way it
# ends, SIGKILL included; the input relays of a hand-over do not outlive their readers.
ZONEDIAL=$(realpath "$1")
SETUP=$(realpath "$2")
. "$(dirname "$0")/endings_lib.sh"

export ZONEDIAL_INTERFACE=headless ZONEDIAL_AUDIO=off LC_ALL=C.UTF-8

# start_held NAME KEYS [ENV...]: zonedial in a fresh directory, its input a
# FIFO that this script holds open on descriptor 7 after writing KEYS; sets
# PID and DIR; standard output in $DIR.out.
start_held() {
  local name=$1 keys=$2
  shift 2
  fresh "$name"
  mkfifo "$WORK/$name.in"
  (cd "$DIR" && exec env "$@" "$ZONEDIAL" <"$WORK/$name.in" >"$DIR.out" 2>"$DIR.err") &
  PID=$!
  PIDS+=("$PID")
  exec 7>"$WORK/$name.in"
  printf '%b' "$keys" >&7
}

# await_exit PID LIMIT_MS: sets STATUS (or fails when PID still runs at the limit)
# and ELAPSED, the milliseconds it took.
await_exit() {
  local pid=$1 limit=$2 start
  start=$(now_ms)
  while kill -0 "$pid" 2>/dev/null && (($(now_ms) - start < limit)); do
    # A zombie has ended; wait reaps it below.
    [ "$(cut -d' ' -f3 "/proc/$pid/stat" 2>/dev/null)" = Z ] && break
    sleep 0.01
  done
  ELAPSED=$(($(now_ms) - start))
  if kill -0 "$pid" 2>/dev/null && [ "$(cut -d' ' -f3 "/proc/$pid/stat" 2>/dev/null)" != Z ]; then
    STATUS=running
    kill -KILL "$pid"
  fi
  wait "$pid"
  local status=$?
  [ "${STATUS:-}" = running ] || STATUS=$status
}

# until_output NAME PATTERN COUNT: until COUNT lines of $DIR.out match.
until_output() {
  local i
  for ((i = 0; i < 500; i++)); do
    (($(grep -c -- "$2" "$WORK/$1.out" 2>/dev/null) >= $3)) && return 0
    sleep 0.02
  done
  fail "$1: never wrote $3 lines of '$2'"
  return 1
}

# --- Every terminating signal at the prompt: 128+N, the end snapshot written.
for sig in HUP INT QUIT USR1 USR2 ALRM TERM STKFLT XCPU VTALRM PROF IO PWR RTMIN RTMAX; do
  STATUS=
  start_held "signal-$sig" '99\n'
  until_output "signal-$sig" '(R)econfigure' 1 || continue
  kill -"$sig" "$PID"
  await_exit "$PID" 3000
  exec 7>&-
  number=$(kill -l "$sig")
  [ "$STATUS" = $((128 + number)) ] || fail "SIG$sig: status $STATUS, wanted $((128 + number))"
  grep -q '^=== .* end ' "$DIR.out" || fail "SIG$sig: no end snapshot"
done

# --- SIGPIPE and SIGXFSZ are errors of the write. Output that cannot be
# written ends the program in order, at once: the screen's reader gone (here
# while a notepad Write waits for its first line) gives 141 as SIGPIPE
# would, a full device 1, each with its line on standard error.
for interface in headless teletype; do
  for output in pipe full; do
    name="output-$interface-$output"
    STATUS=
    fresh "$name"
    mkfifo "$WORK/$name.in"
    if [ "$output" = pipe ]; then
      mkfifo "$WORK/$name.screen"
      cat "$WORK/$name.screen" >"$DIR.out" &
      READER=$!
      target=$WORK/$name.screen
      wanted=141 message="Broken pipe"
    else
      target=/dev/full wanted=1 message="No space left on device"
    fi
    (cd "$DIR" && exec env ZONEDIAL_COUNT_US=0 "$ZONEDIAL" --interface "$interface" \
      <"$WORK/$name.in" >"$target" 2>"$DIR.err") &
    PID=$!
    PIDS+=("$PID")
    exec 7>"$WORK/$name.in"
    printf '99\nN\n1\nafter\n' >&7
    if [ "$output" = pipe ]; then
      until_output "$name" 'Type END in capital letters' 1
      kill "$READER"
      wait "$READER" 2>/dev/null
    fi
    await_exit "$PID" 1000
    exec 7>&-
    [ "$STATUS" = "$wanted" ] || fail "$name: status $STATUS, wanted $wanted"
    [ "$(cat "$DIR.err")" = "zonedial: write error: $message" ] ||
      fail "$name: standard error: $(cat "$DIR.err")"
    echo "$name: ended after $ELAPSED ms with status $STATUS"
  done
done
# A message beyond the file size limit: "Disk full" through the error trap.
fresh xfsz
line=$(printf 'x%.0s' $(seq 200))
keys="99\nN\n1\nbig\n"
for _ in $(seq 20); do keys+="$line\n"; done
(cd "$DIR" && ulimit -f 2 && printf "$keys" | "$ZONEDIAL" >"$DIR.out" 2>"$DIR.err")
status=$?
[ "$status" = 1 ] || fail "past the file size limit: status $status, wanted 1"
grep -q '^Disk full in line' "$DIR.err" || fail "past the file size limit: no Disk full report: $(cat "$DIR.err")"

# --- A closed standard descriptor is as /dev/null: a closed input ends as at
# the end of input, a closed output takes nothing else's place.
for program in zonedial zonedial-setup; do
  path=$ZONEDIAL
  [ "$program" = zonedial-setup ] && path=$SETUP
  for fd in 0 1 2; do
    fresh "closed-$program-$fd"
    # Input closed: the first descriptor opened (the signal pipe) would be
    # read as the keyboard. Output closed: with the sound recorded, a file is
    # open from the start, and the screen would be written into it.
    case $fd in
      0) (cd "$DIR" && timeout 10 "$path" <&- >"$DIR.out" 2>"$DIR.err") ;;
      1) (cd "$DIR" && ZONEDIAL_AUDIO_FILE=tune.wav timeout 10 "$path" </dev/null >&- 2>"$DIR.err") ;;
      2) (cd "$DIR" && ZONEDIAL_AUDIO_FILE=tune.wav timeout 10 "$path" </dev/null >"$DIR.out" 2>&-) ;;
    esac
    status=$?
    [ "$status" = 0 ] || fail "$program with $fd closed: status $status, wanted 0"
    if [ "$fd" != 0 ] && [ "$(head -c 4 "$DIR/tune.wav" 2>/dev/null)" != RIFF ]; then
      fail "$program with $fd closed: the sound file was written over"
    fi
    if [ "$fd" != 1 ]; then
      tail -n 26 "$DIR.out" | grep -q '^=== .* end ' || fail "$program with $fd closed: no end snapshot"
    fi
  done
done

# --- A signal in the middle of reading a large message ends the program at
# once: 100 MB of lines shown past the 100th, where no pause waits for a key.
fresh big
yes $'"This is a line of a long message, kept to be read back later on"\r' | head -c 104857600 >"$DIR/BIG"
for sig in TERM HUP INT; do
  STATUS=
  start_held "big-$sig" '99\nN\n2\n../big/BIG\n\n\n\n\n\n'
  # The fifth pause has been answered: the rest is shown without one.
  until_output "big-$sig" '^=== .* key' 5 || continue
  sleep 0.2
  kill -"$sig" "$PID"
  await_exit "$PID" 5000
  exec 7>&-
  number=$(kill -l "$sig")
  [ "$STATUS" = $((128 + number)) ] || fail "SIG$sig while reading: status $STATUS"
  ((ELAPSED < 1000)) || fail "SIG$sig while reading: ended after $ELAPSED ms"
  echo "SIG$sig in the middle of a 100 MB read: ended after $ELAPSED ms"
done

# --- A child that ignores the hang-up and SIGTERM does not outlive the
# program, however it ends: nothing of its session is left.
cat >"$WORK/stubborn" <<'SCRIPT'
#!/bin/sh
trap '' HUP TERM
echo "$$ $(cut -d' ' -f6 /proc/$$/stat)" > child.ids
exec sleep 300
SCRIPT
chmod +x "$WORK/stubborn"
STUBBORN_COMMAND="sh -c 'trap \"\" HUP TERM; echo \$\$ \$(cut -d\" \" -f6 /proc/\$\$/stat) > child.ids; exec sleep 300'"
session_left() {  # SESSION: the live processes of that session
  local stat rest
  for stat in /proc/[0-9]*/stat; do
    read -r rest 2>/dev/null <"$stat" || continue
    rest=${rest##*) }
    set -- $rest
    [ "$1" != Z ] && [ "$4" = "$SESSION" ] && echo "${stat//[!0-9]/}"
  done
}
# ending: HUP, TERM, input (the end of the input) or KILL (no chance to end
# anything: the guard forked with the child ends its session). how: comspec
# (the interpreter itself) or typed (a command typed into an interactive shell).
for ending in HUP TERM input KILL; do
  for how in comspec typed; do
    name="child-$ending-$how"
    STATUS=
    if [ "$how" = comspec ]; then
      start_held "$name" '99\nS\nY\n' COMSPEC="$WORK/stubborn"
    else
      start_held "$name" "99\nS\nY\n$STUBBORN_COMMAND\n" COMSPEC=/bin/sh
    fi
    for _ in $(seq 300); do [ -s "$DIR/child.ids" ] && break; sleep 0.01; done
    [ -s "$DIR/child.ids" ] || { fail "$name: the child did not start"; exec 7>&-; continue; }
    read -r CHILD SESSION <"$DIR/child.ids"
    if [ "$ending" = input ]; then exec 7>&-; else kill -"$ending" "$PID"; fi
    await_exit "$PID" 6000
    exec 7>&-
    case $ending in
      input) wanted=0 ;;
      *) wanted=$((128 + $(kill -l "$ending"))) ;;
    esac
    [ "$STATUS" = "$wanted" ] || fail "$name: status $STATUS, wanted $wanted"
    # At the end of input the child is first given ends of file (a shell at
    # its prompt ends at once), then the three signals.
    limit=3000
    [ "$ending" = input ] && limit=4500
    ((ELAPSED < limit)) || fail "$name: ended after $ELAPSED ms"
    # After a SIGKILL the guard hangs up, terminates and kills a second apart.
    if [ "$ending" = KILL ]; then
      for _ in $(seq 350); do
        left=$(session_left)
        [ -z "$left" ] && break
        sleep 0.01
      done
    fi
    left=$(session_left)
    [ -z "$left" ] || fail "$name: left running: $left"
    [ -n "$left" ] && kill -KILL $left
    echo "$name: ended after $ELAPSED ms, $(echo -n "$left" | wc -w) processes of the child left"
  done
done

# The teletype runs the child on the program's own lines, in a process group
# of its own, which its guard ends after a SIGKILL.
group_left() {  # GROUP: the live processes of that process group
  local stat rest
  for stat in /proc/[0-9]*/stat; do
    read -r rest 2>/dev/null <"$stat" || continue
    rest=${rest##*) }
    set -- $rest
    [ "$1" != Z ] && [ "$3" = "$GROUP" ] && echo "${stat//[!0-9]/}"
  done
}
STATUS=
start_held teletype-KILL '99\nS\nY\n' COMSPEC="$WORK/stubborn" ZONEDIAL_INTERFACE=teletype ZONEDIAL_COUNT_US=0
for _ in $(seq 300); do [ -s "$DIR/child.ids" ] && break; sleep 0.01; done
if [ -s "$DIR/child.ids" ]; then
  read -r GROUP _ <"$DIR/child.ids"
  kill -KILL "$PID"
  await_exit "$PID" 3000
  for _ in $(seq 350); do
    left=$(group_left)
    [ -z "$left" ] && break
    sleep 0.01
  done
  [ -z "$left" ] || { fail "teletype-KILL: left running: $left"; kill -KILL $left; }
else
  fail "teletype-KILL: the child did not start"
fi
exec 7>&-

# --- A child that ends by itself takes its guard along: once the program
# is back at its menu, it has no process of its own left.
STATUS=
start_held guard-gone '99\nS\nY\nexit\n' COMSPEC=/bin/sh
until_output guard-gone '^=== .* child ' 1
for _ in $(seq 100); do
  children=$(pgrep -P "$PID")
  [ -z "$children" ] && break
  sleep 0.01
done
[ -z "$children" ] || fail "guard-gone: the program still has children: $children"
exec 7>&-
await_exit "$PID" 3000
[ "$STATUS" = 0 ] || fail "guard-gone: status $STATUS, wanted 0"

# --- A hand-over with keys typed ahead, to the setup program and back: once
# the last program has ended, nothing reads the input any more, although its
# writer keeps it open.
STATUS=
start_held relay '99\nR\n\n\nY\n0\n'
# zonedial hands over to the setup program beside it, which starts zonedial again.
await_exit "$PID" 5000
[ "$STATUS" = 0 ] || fail "relay: status $STATUS, wanted 0"
# The processes that hold the FIFO open for reading.
fifo_readers() {
  local fd flags
  for fd in $(find /proc/[0-9]*/fd -lname "$WORK/relay.in" 2>/dev/null); do
    flags=$(awk '/^flags:/ { print $2 }' "${fd/\/fd\//\/fdinfo\/}" 2>/dev/null) || continue
    (((8#${flags:-1} & 3) != 1)) && echo "$fd"
  done
}
readers=
for _ in $(seq 100); do
  readers=$(fifo_readers)
  [ -z "$readers" ] && break
  sleep 0.01
done
[ -z "$readers" ] || fail "relay: still read after the last program ended: $readers"
exec 7>&-

[ "$FAILURES" -eq 0 ] || exit 1
echo "all ending checks passed"
