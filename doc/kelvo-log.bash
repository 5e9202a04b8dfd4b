# bash completion for kelvo-log. The commands and options are read from the
# program's own --help, so a new command needs nothing here.
# The options a help text names: -x or --word after a blank, "[", "|" or ",".
_kelvo_log_options() {
  grep -oE -- '(^|[][ ,|])--?[a-z][a-z-]*' | sed 's/^[^-]*//' | sort -u
}

_kelvo_log() {
  local cur prev words cword
  _init_completion || return
  local program=${words[0]} command="" i
  for ((i = 1; i < cword; i++)); do
    case ${words[i]} in
      -*) ;;
      *) command=${words[i]}; break ;;
    esac
  done
  if [[ -z $command ]]; then
    if [[ $cur == -* ]]; then
      # The options of the usage's lines of commands are the commands' own.
      COMPREPLY=($(compgen -W "$("$program" --help 2>/dev/null |
        sed '/^ *kelvo-log [a-z]/d' | _kelvo_log_options)" -- "$cur"))
    else
      COMPREPLY=($(compgen -W "$("$program" --help 2>/dev/null |
        sed -n 's/^ *kelvo-log \([a-z][a-z-]*\).*/\1/p' | sort -u)" -- "$cur"))
    fi
    return
  fi
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$("$program" "$command" --help 2>/dev/null |
      _kelvo_log_options) --quiet --help" -- "$cur"))
    return
  fi
  # A mode mapping and an address name no file; everything else does.
  [[ $prev == --mode || $prev == --udp ]] && return
  _filedir
}
complete -F _kelvo_log kelvo-log
