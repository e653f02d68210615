# What the headless endings tests share, sourced after ZONEDIAL is set: a
# scratch directory that goes with the test, the processes it started (killed
# at the end), failures counted, a millisecond clock, and fresh NAME, which
# makes a working directory with colour text settings and sets DIR.
WORK=$(mktemp -d)
FAILURES=0
PIDS=()
cleanup() {
  for pid in "${PIDS[@]}"; do kill -KILL "$pid" 2>/dev/null; done
  exec 7>&- 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  FAILURES=$((FAILURES + 1))
}
now_ms() { echo $(($(date +%s%N) / 1000000)); }

fresh() {
  DIR=$WORK/$1
  mkdir -p "$DIR"
  printf 'C\r\n' >"$DIR/Graphics.zd2"
  printf 'SA\r\n' >"$DIR/config.zd2"
}
