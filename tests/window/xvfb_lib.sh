# Sourced by the tests that need an X display.
#
# start_xvfb DIR GEOMETRY: starts Xvfb with one screen of GEOMETRY (such as
# 1024x768x24), its log in DIR/xvfb.log; sets XVFB_PID and exports DISPLAY.
# The server picks a free display number and tells it when it is ready, so
# tests running side by side never share one. A server that has named its
# display but does not answer on it (two starting at once can lose the same
# number's socket) is started again, up to three times. Calls the test's
# `fail` when none answers.
start_xvfb() {
  local dir=$1 geometry=$2 attempt
  for attempt in 1 2 3; do
    rm -f "$dir/display"
    Xvfb -displayfd 3 -screen 0 "$geometry" -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
    XVFB_PID=$!
    for _ in $(seq 100); do
      [ -s "$dir/display" ] && break
      sleep 0.1
    done
    if [ -s "$dir/display" ]; then
      export DISPLAY=":$(head -n1 "$dir/display")"
      for _ in $(seq 50); do
        xdpyinfo >/dev/null 2>&1 && return 0
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.1
      done
    fi
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
  done
  fail "Xvfb did not start: $(cat "$dir/xvfb.log")"
}

# need_tools TOOL...: skips the test (status 77, ctest's SKIP_RETURN_CODE)
# when one of the tools is not installed.
need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
  done
}

# window_test_cleanup: the EXIT trap of a test that runs the program under
# Xvfb: ends the test's helpers (HELPERS), the program (PID, killed outright,
# as a test that failed may leave it anywhere) and Xvfb, then removes WORK.
window_test_cleanup() {
  local helper
  for helper in "${HELPERS[@]}"; do kill "$helper" 2>/dev/null; done
  [ -n "$PID" ] && kill -KILL "$PID" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$WORK"
}
