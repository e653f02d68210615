# Sourced by the tests that need an X display.
#
# start_xvfb DIR GEOMETRY: starts Xvfb with one screen of GEOMETRY (such as
# 1024x768x24), its log in DIR/xvfb.log; sets XVFB_PID and exports DISPLAY.
# The server picks a free display number and tells it when it is ready, so
# tests running side by side never share one. Calls the test's `fail` when
# it does not start.
start_xvfb() {
  local dir=$1 geometry=$2
  Xvfb -displayfd 3 -screen 0 "$geometry" -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
  XVFB_PID=$!
  for _ in $(seq 100); do
    [ -s "$dir/display" ] && break
    sleep 0.1
  done
  [ -s "$dir/display" ] || fail "Xvfb did not start: $(cat "$dir/xvfb.log")"
  export DISPLAY=":$(head -n1 "$dir/display")"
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
