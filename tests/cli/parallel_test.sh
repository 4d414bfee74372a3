#!/usr/bin/env bash
# The converter gives the same bytes on standard output and standard error, the
# same files and the same exit status, whether it runs on one thread or on several.
#   parallel_test.sh CONVERTER FIELDBOOK_GENERATOR
set -u
convert=$(realpath "$1")
generate=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$generate" 30000 >"$work/book.txt"
{ for _ in $(seq 5000); do echo "120 x 45 20 N"; done; cat "$work/book.txt"; } >"$work/late-stop.txt"
pass=0
fail=0
# name, then the converter's arguments; "@OUT@" stands for a file name of the run's own
# (written as OUT.fdt), compared between the two runs.
check() {
  local name=$1
  shift
  local threads rcs=() differs=()
  for threads in 1 3; do
    rm -f "$work/run$threads".*
    local args=("${@//@OUT@/$work/run$threads}")
    ORVANE_THREADS=$threads "$convert" "${args[@]}" >"$work/run$threads.out" 2>"$work/run$threads.err"
    rcs+=($?)
  done
  cmp -s "$work/run1.out" "$work/run3.out" || differs+=("standard output")
  cmp -s "$work/run1.err" "$work/run3.err" || differs+=("standard error")
  if [ -e "$work/run1.fdt" ] || [ -e "$work/run3.fdt" ]; then
    cmp -s "$work/run1.fdt" "$work/run3.fdt" || differs+=("the written file")
  fi
  [ "${rcs[0]}" = "${rcs[1]}" ] || differs+=("exit status ${rcs[0]} / ${rcs[1]}")
  if [ ${#differs[@]} = 0 ]; then
    pass=$((pass + 1))
  else
    echo "FAIL $name: one thread and several differ in: ${differs[*]}"
    fail=$((fail + 1))
  fi
}
check untilted --untilting 100 --declination 2 "$work/book.txt"
check decimal --decimal --untilting 37 "$work/book.txt"
check stop-in-a-later-block --untilting abc "$work/late-stop.txt"
check declination-stop --declination x "$work/late-stop.txt"
check output-file -o @OUT@ --untilting 50 "$work/book.txt"
# The written file is there and holds the run.
if [ "$(wc -l <"$work/run1.fdt")" -gt 25000 ]; then
  pass=$((pass + 1))
else
  echo "FAIL output-file: no file written"
  fail=$((fail + 1))
fi
echo "parallel: $pass passed, $fail failed"
[ $fail = 0 ]
