# Sourced by the shell tests, after they have taken their arguments: a work folder of
# their own ($work, removed at exit), `check NAME COMMAND...`, which counts a case as
# passed when COMMAND succeeds and prints "FAIL NAME" otherwise, and
# `checks_end LABEL`, which prints the counts and fails when any case failed; a few
# predicates the cases share.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pass=0
fail=0
check() {
  local name=$1
  shift
  if "$@"; then
    pass=$((pass + 1))
  else
    echo "FAIL $name"
    fail=$((fail + 1))
  fi
}
checks_end() {
  echo "$1: $pass passed, $fail failed"
  [ "$fail" = 0 ]
}
has() { grep -qF -- "$2" "$1"; }                # FILE holds TEXT
starts() { [ "$(head -c ${#2} "$1")" = "$2" ]; } # FILE begins with TEXT
# The converter's usage error for MESSAGE, as standard error shows it.
usage() { printf 'orvane-convert: %s\nTry '\''orvane-convert --help'\'' for more information.' "$1"; }
