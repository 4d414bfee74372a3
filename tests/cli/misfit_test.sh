#!/usr/bin/env bash
# A lineation off its plane: a warning on standard error with the line's number, whose
# limit --max-misfit sets; standard output, files and exit status stay as they are.
set -u
convert=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 2
pass=0
fail=0

printf '# outcrop 4\n90 60 120 10 N # steep\n120 30 45 20 N\n35 50 N\n90 30 45 0 N\n' >book.txt
printf '[correction]\nwest=10\n[Options]\nprojection to the surface=0\n' >settings.ini
# Two records, the first over two lines: the second is the field book's line 3.
printf 'dip_direction,dip,trend,plunge,sense,comment\n120,30,45,20,N,"two\nlines"\n90,60,120,10,N,steep\n' >book.csv
w40='warning: lineation 40.7 degrees off its plane'
w20='warning: lineation 20.7 degrees off its plane'
w10='warning: lineation 10.1 degrees off its plane'
err4='book.txt:4: error in liniation data'

# check NAME WANT_RC WANT_STDERR -- ARGS...: the run's standard error and status, and
# its standard output and files the same bytes as with --max-misfit 0 added.
check() {
  local name=$1 want_rc=$2 want_err=$3
  shift 4
  rm -f out.fdt
  "$convert" "$@" <book.txt >out.txt 2>err.txt
  local rc=$?
  [ -e out.fdt ] && mv out.fdt out-warned.fdt
  "$convert" "$@" --max-misfit 0 <book.txt >quiet.txt 2>quiet-err.txt
  local ok=1
  if [ "$rc" != "$want_rc" ]; then echo "FAIL $name: exit status $rc, expected $want_rc"; ok=0; fi
  if [ "$(cat err.txt)" != "$want_err" ]; then
    echo "FAIL $name: standard error"; diff <(echo "$want_err") err.txt | head -10; ok=0
  fi
  if ! cmp -s out.txt quiet.txt; then echo "FAIL $name: standard output changed"; ok=0; fi
  if [ -e out.fdt ] && ! cmp -s out.fdt out-warned.fdt; then echo "FAIL $name: file changed"; ok=0; fi
  if grep -q warning quiet-err.txt; then echo "FAIL $name: --max-misfit 0 still warns"; ok=0; fi
  if [ $ok = 1 ]; then pass=$((pass + 1)); else fail=$((fail + 1)); fi
  rm -f out-warned.fdt
}

check default 1 "book.txt:2: $w40
$err4
book.txt:5: $w20" -- book.txt
check limit-5 1 "book.txt:2: $w40
book.txt:3: $w10
$err4
book.txt:5: $w20" -- --max-misfit 5 book.txt
check limit-30 1 "book.txt:2: $w40
$err4" -- --max-misfit=30 book.txt
check limit-decimal 1 "book.txt:2: $w40
$err4
book.txt:5: $w20" -- --max-misfit 20.65 book.txt
check limit-0 1 "$err4" -- --max-misfit 0 book.txt
check last-limit-wins 1 "book.txt:2: $w40
$err4" -- --max-misfit 0 --max-misfit 40 book.txt
check standard-input 1 "-:2: $w40
-:4: error in liniation data
-:5: $w20" -- -
check no-projection 1 "book.txt:2: $w40
$err4
book.txt:5: $w20" -- --no-projection book.txt
# The settings file holds no limit: it neither sets one nor undoes the option.
check settings-file 1 "book.txt:2: $w40
$err4
book.txt:5: $w20" -- --settings settings.ini book.txt
check settings-file-after-option 1 "$err4" -- --max-misfit 0 --settings settings.ini book.txt
check fault-data-file 1 "book.txt:2: $w40
$err4
book.txt:5: $w20" -- -o out book.txt
# Warnings alone leave the exit status at 0.
printf '120 30 45 20 N\n90 60 120 10 N\n' >book.txt
check only-warnings 0 "book.txt:2: $w40" -- book.txt
check translated-csv 0 "book.csv:4: $w40" -- book.csv

# A limit that is no number of degrees of 0 or more is a usage error.
for bad in -1 abc '' 1,5 nan inf 1e400 '20 degrees'; do
  "$convert" --max-misfit "$bad" book.txt >out.txt 2>err.txt
  rc=$?
  want="orvane-convert: bad value '$bad' for --max-misfit: give a number of degrees, 0 or more
Try 'orvane-convert --help' for more information."
  if [ $rc = 64 ] && [ "$(cat err.txt)" = "$want" ] && [ ! -s out.txt ]; then
    pass=$((pass + 1))
  else
    echo "FAIL bad limit '$bad': exit status $rc, standard error:"; cat err.txt
    fail=$((fail + 1))
  fi
done

echo "misfit: $pass passed, $fail failed"
[ $fail = 0 ]
