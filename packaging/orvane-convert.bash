# bash completion for orvane-convert. Needs only bash itself (no bash-completion
# helpers), so it also works when sourced by hand.

# Files (and folders, to walk into) whose names end in one of the given suffixes;
# all files without suffixes.
_orvane_convert_files() {
  local cur=$1 suffix
  shift
  if [ $# -eq 0 ]; then
    mapfile -t COMPREPLY < <(compgen -f -- "$cur")
    return
  fi
  mapfile -t COMPREPLY < <(compgen -d -- "$cur")
  for suffix in "$@"; do
    mapfile -t -O "${#COMPREPLY[@]}" COMPREPLY < <(compgen -f -X "!*$suffix" -- "$cur")
  done
}

_orvane_convert() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  local prev=
  [ "$COMP_CWORD" -gt 0 ] && prev=${COMP_WORDS[COMP_CWORD - 1]}
  # "--stereonet=net" arrives as "--stereonet", "=", "net".
  if [ "$cur" = "=" ]; then
    cur=
  elif [ "$prev" = "=" ] && [ "$COMP_CWORD" -gt 1 ]; then
    prev=${COMP_WORDS[COMP_CWORD - 2]}
  fi
  case $prev in
    --declination | --untilting | --max-misfit | --bootstrap | --seed | --exclude)
      COMPREPLY=()
      return
      ;;
    --settings)
      _orvane_convert_files "$cur" .ini
      return
      ;;
    --stereonet)
      _orvane_convert_files "$cur" .svg .png
      return
      ;;
    --plot)
      _orvane_convert_files "$cur" .svg .png .pdf
      return
      ;;
    --plot-kind)
      mapfile -t COMPREPLY < <(compgen -W "stress kinematics dihedra hoeppener misfit mohr" -- "$cur")
      return
      ;;
    --plot-method)
      mapfile -t COMPREPLY < <(compgen -W "michael angelier iterative" -- "$cur")
      return
      ;;
    -o | --output | --analysis)
      _orvane_convert_files "$cur"
      return
      ;;
    --from)
      mapfile -t COMPREPLY < <(compgen -W "text csv table strabospot fpl rgf" -- "$cur")
      return
      ;;
    --sense-codes)
      mapfile -t COMPREPLY < <(compgen -W "apsg tectonicsfp" -- "$cur")
      return
      ;;
    --sense)
      mapfile -t COMPREPLY < <(compgen -W "N R D S" -- "$cur")
      return
      ;;
    --to)
      mapfile -t COMPREPLY < <(compgen -W "fdt csv fpl rgf" -- "$cur")
      return
      ;;
    --location | --site)
      COMPREPLY=()
      return
      ;;
  esac
  if [[ $cur == -* ]]; then
    local options="--settings --declination --untilting --no-surface --no-lineation
      --no-sense --no-projection --max-misfit --decimal -o --output --to --keep-comments
      --location --stereonet --analysis --bootstrap --seed --exclude --plot --plot-kind
      --plot-method --from --sense-codes --sense --show-input --sites --site -h --help --version"
    mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
  else
    _orvane_convert_files "$cur"
  fi
}

complete -o filenames -F _orvane_convert orvane-convert
