# shellcheck shell=bash
# Sourced by the scripts that build for a person waiting: quiet_build LOG
# LABEL COMMAND... runs COMMAND with its output going to LOG, while a terminal
# on standard error sees one line, LABEL and the highest build percentage so
# far. An up-to-date build shows nothing. On failure it prints the end of LOG
# and returns COMMAND's status.

# Copies the build's output into $1, drawing the progress line for label $2.
quiet_build_follow() {
  local log=$1 label=$2 line percent=0 working=no drawn=-1 shown=no
  [ -t 2 ] && shown=yes
  while IFS= read -r line; do
    printf '%s\n' "$line" >> "$log"
    case $line in
      *"Building "* | *"Linking "* | *"Generating "* | *"Drawing "* | "CPack: "*) working=yes ;;
    esac
    if [[ $line =~ ^\[\ *([0-9]+)%\] ]] && [ "${BASH_REMATCH[1]}" -gt "$percent" ]; then
      percent=${BASH_REMATCH[1]}
    fi
    if [ "$shown" = yes ] && [ "$working" = yes ] && [ "$percent" -ne "$drawn" ]; then
      printf '\r%s %3d %%' "$label" "$percent" >&2
      drawn=$percent
    fi
  done
  if [ "$shown" = yes ] && [ "$working" = yes ]; then printf '\r\033[K' >&2; fi
}

quiet_build() {
  local log=$1 label=$2 status=0
  shift 2
  mkdir -p "$(dirname "$log")"
  : > "$log"
  "$@" 2>&1 | quiet_build_follow "$log" "$label" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "The build failed; the end of $(realpath "$log"):" >&2
    tail -n 30 "$log" >&2
  fi
  return "$status"
}
