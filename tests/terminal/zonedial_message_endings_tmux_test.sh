#!/bin/bash
# A notepad Write in a tmux pane, ended by Ctrl-C at the line prompt or by
# closing the pane, before and after its first line: the old message stays
# exactly as it was before it, and holds the new line after it; no temporary
# is left.
ZONEDIAL=$(realpath "$1")
. "$(dirname "$0")/tmux_lib.sh"

OLD=$'"OLD1"\r\n"OLD2"\r\n'
holds() { cmp -s "$1" <(printf '%s' "$2"); }

for ending in ctrl-c closed; do
  for phase in before after; do
    name=$ending-$phase
    dir=$WORK/$name
    settings_dir "$dir"
    printf '%s' "$OLD" >"$dir/msg.txt"
    start "$name" 100 30 "cd $dir && ZONEDIAL_AUDIO=off ZONEDIAL_COUNT_US=0 $ZONEDIAL --interface terminal"
    wait_for "$name" "$PROMPT" 20 || continue
    for keys in 99 N 1 msg.txt; do tm send-keys -t "$name" "$keys" Enter; done
    wait_for "$name" "Type END in capital letters" || continue
    want=$OLD
    if [ "$phase" = after ]; then
      tm send-keys -t "$name" NEW1 Enter
      want=$'"NEW1"\r\n'
      # The line shows when it is typed; the ending comes once it is in the file.
      for ((i = 0; i < 100; i++)); do
        holds "$dir/msg.txt" "$want" && break
        sleep 0.05
      done
    fi
    pid=$(tm display-message -p -t "$name" '#{pane_pid}' | xargs pgrep -P)
    if [ "$ending" = ctrl-c ]; then
      tm send-keys -t "$name" C-c
    else
      tm kill-pane -t "$name"
    fi
    for ((i = 0; i < 100; i++)); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.05
    done
    kill -0 "$pid" 2>/dev/null && fail "$name: the program did not end"
    holds "$dir/msg.txt" "$want" || fail "$name: msg.txt holds $(od -c "$dir/msg.txt" | head -3)"
    left=$(find "$dir" -name '.msg.txt.*.tmp' | wc -l)
    [ "$left" = 0 ] || fail "$name: $left temporaries left"
    echo "$name: msg.txt $(wc -c <"$dir/msg.txt") bytes, $left temporaries"
  done
done
exit $((FAILURES > 0))
