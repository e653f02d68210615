# bash completion for zonedial and zonedial-setup: their options, the home
# area codes after --home, C or E after --display, the interfaces after
# --interface and directories after --directory. Installed once under each
# program's name, as bash loads a completion by the command's name.

# The option whose value is being completed (words split at "=" as well,
# since bash breaks "--home=S" into "--home", "=", "S"), or nothing.
_zonedial_option_before() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  local prev=${COMP_WORDS[COMP_CWORD - 1]:-}
  if [ "$cur" = "=" ]; then
    printf '%s' "$prev"
  elif [ "$prev" = "=" ] && [ "$COMP_CWORD" -ge 2 ]; then
    printf '%s' "${COMP_WORDS[COMP_CWORD - 2]}"
  else
    printf '%s' "$prev"
  fi
}

_zonedial() {
  local cur=${COMP_WORDS[COMP_CWORD]} option options
  [ "$cur" = "=" ] && cur=
  case ${COMP_WORDS[0]##*/} in
    zonedial-setup) options="--interface --display --home --directory --home-directory -h --help --version" ;;
    *) options="--interface --directory --home-directory --check --list --home --json --terminal-report -h --help --version" ;;
  esac
  option=$(_zonedial_option_before)
  COMPREPLY=()
  case $option in
    --interface) mapfile -t COMPREPLY < <(compgen -W "terminal window teletype headless" -- "$cur") ;;
    --home) mapfile -t COMPREPLY < <(compgen -W "A B BP C F GG I NB O P SA S T YL" -- "$cur") ;;
    --display) mapfile -t COMPREPLY < <(compgen -W "C E" -- "$cur") ;;
    --directory)
      compopt -o filenames 2> /dev/null
      mapfile -t COMPREPLY < <(compgen -d -- "$cur")
      ;;
    *) [[ $cur == -* ]] && mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur") ;;
  esac
  return 0
}
complete -F _zonedial zonedial zonedial-setup
