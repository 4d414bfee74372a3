#!/usr/bin/env bash
# Sites through the converter: site and bedding lines in a book larger than one block
# of the parallel run, --sites, --site, and diagnostics that name the site.
#   sites_test.sh CONVERTER
set -u
convert=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 2
pass=0
fail=0
expect() {  # name, expected, got
  if [ "$2" = "$3" ]; then
    pass=$((pass + 1))
  else
    echo "FAIL $1"
    diff <(printf '%s\n' "$2") <(printf '%s\n' "$3") | head -10
    fail=$((fail + 1))
  fi
}

# Site B's bedding line stands thousands of lines above the lines that take it: in
# another block of the run. The same book with the bedding on every line and without
# site and bedding lines is the known answer.
{
  echo "120 30 45 20 N 1/0"
  echo "# site A"
  echo "# bedding 1/0"
  for _ in $(seq 1500); do echo "200 60 250 40 D"; done
  echo "# Site: B"
  echo "# bedding 90/30"
  for _ in $(seq 3000); do echo "90 60 90 60 N"; done
  echo "90 60 90 60 N 270/0"
  echo "#SITE C"
  echo "1 2 3 4 X"
  for _ in $(seq 9); do echo "90 60 90 60 N N0E30S"; done
} >book.txt
grep -v '^# *[sS]ite\|^# bedding\|^#SITE' book.txt |
  sed 's|^90 60 90 60 N$|90 60 90 60 N 90/30|; s|^200 60 250 40 D$|200 60 250 40 D 1/0|' >plain.txt
for threads in 1 3; do
  ORVANE_THREADS=$threads "$convert" --untilting 100 book.txt >sited.out 2>sited.err
  expect "exit status with $threads threads" 1 $?
  ORVANE_THREADS=$threads "$convert" --untilting 100 plain.txt >plain.out 2>/dev/null
  expect "bedding lines across blocks, $threads threads" "$(cat plain.out)" \
    "$(grep -v '^# *[sS]ite\|^# bedding\|^#SITE' sited.out)"
  expect "site lines copied, $threads threads" "$(grep -c '^# *[sS]ite\|^# bedding\|^#SITE' book.txt)" \
    "$(grep -c '^# *[sS]ite\|^# bedding\|^#SITE' sited.out)"
  # Diagnostics name a site other than the file's own.
  expect "diagnostic names its site, $threads threads" \
    "book.txt:4508: error in character data (site C)" "$(cat sited.err)"
  ORVANE_THREADS=$threads "$convert" --untilting 100 --sites book.txt >list.out 2>/dev/null
  expect "--sites, $threads threads" "$(printf 'book\t1\nA\t1500\nB\t3001\nC\t9')" "$(cat list.out)"
done

# Without untilting, site and bedding lines change no output line.
"$convert" book.txt >sited.out 2>/dev/null
"$convert" <(grep -v '^# *[sS]ite\|^# bedding\|^#SITE' book.txt) >plain.out 2>/dev/null
expect "no output line changes" "$(cat plain.out)" "$(grep -v '^# *[sS]ite\|^# bedding\|^#SITE' sited.out)"

# --site keeps the lines of the sites named, and nothing else: not in the output,
# the file, the diagnostics or the exit status.
ORVANE_THREADS=3 "$convert" --untilting 100 --site B book.txt >b.out 2>b.err
expect "--site B exit status" 0 $?
expect "--site B lines" "3003" "$(wc -l <b.out | tr -d ' ')"
expect "--site B first lines" "$(printf '# Site: B\n# bedding 90/30\n  90 30  90 30 N ')" \
  "$(head -3 b.out)"
expect "--site B diagnostics" "" "$(cat b.err)"
"$convert" --site C --site book -o kept.csv book.txt 2>c.err
expect "--site C --site book exit status" 1 $?
# The header row, the fault of the file's own site and the nine of C.
expect "--site C --site book file rows" 11 "$(wc -l <kept.csv | tr -d ' ')"
expect "--site C diagnostics" "book.txt:4508: error in character data (site C)" "$(cat c.err)"
"$convert" --site nowhere book.txt >none.out
expect "--site of no site" "0:" "$?:$(cat none.out)"
"$convert" --site C --sites book.txt >list.out 2>/dev/null
expect "--sites with --site" "$(printf 'C\t9')" "$(cat list.out)"
# -o files are written as usual beside the list.
"$convert" --sites -o all.fdt --keep-comments book.txt >list.out 2>/dev/null
expect "--sites with -o" "$(wc -l <book.txt | tr -d ' ') 4" \
  "$(wc -l <all.fdt | tr -d ' ') $(wc -l <list.out | tr -d ' ')"

# SG2PS: LOCATION names the site (an empty one continues the row above), and the
# bedding rows of a LOCATION, below its first fault too, untilt its faults; read in
# pieces from a file and whole from standard input alike.
printf 'DATA_ID\tLOCATION\tDATATYPE\tDIP_DIR\tDIP\tL_DIP_DIR\tL_DIP\tSENSE\n' >beds.rgf
printf '1\tALPHA\tSTRIAE\t90\t79.7197\t90\t79.7197\tNORMAL\n' >>beds.rgf
printf '2\t\tBEDDING\t80\t20\n3\t\tBEDDING\t100\t20\n' >>beds.rgf
printf '4\tBETA\tSTRIAE\t90\t60\t90\t60\tNORMAL\n5\t\tSTRIAE\t120\t30\t45\t20\tx\n' >>beds.rgf
"$convert" --untilting 100 beds.rgf >rgf.out 2>rgf.err
expect "rgf untilted about its LOCATION's bedding" \
  "$(printf '  90 60  90 60 N # id 1; ALPHA')" "$(sed -n 2p rgf.out)"
expect "rgf diagnostics name the LOCATION" \
  "$(printf 'beds.rgf:5: error in bedding dip data (site BETA)\nbeds.rgf:6: error in character data (site BETA)')" \
  "$(cat rgf.err)"
"$convert" --untilting 100 --from rgf <beds.rgf >rgf-stdin.out 2>/dev/null
expect "rgf from standard input" "$(cat rgf.out)" "$(cat rgf-stdin.out)"
"$convert" --sites beds.rgf >list.out 2>/dev/null
expect "rgf --sites" "$(printf 'ALPHA\t1\nBETA\t1')" "$(cat list.out)"

# Typed on standard input, the lines above any site line are in "standard input".
printf '120 30 45 20 N\n' | "$convert" --sites >list.out
expect "standard input's site" "$(printf 'standard input\t1')" "$(cat list.out)"
# A tab in a name is written as a blank: the list's tab ends the name.
printf '# site A\tB\n120 30 45 20 N\n' | "$convert" --sites >list.out
expect "tab in a site name" "$(printf 'A B\t1')" "$(cat list.out)"
"$convert" --sites --show-input book.txt >/dev/null 2>&1
expect "--sites with --show-input" 64 $?

# Each line's site is written: the CSV site column and the SG2PS LOCATION, the lines
# above any site line in the input's own site (or the one --location names).
printf '120 30 45 20 N\n# site quarry north\n210 60 215 60 R\n# site B\n90 60 90 60 N\n' >three.txt
"$convert" --to csv three.txt | tr -d '\r' | tail -n +2 | awk -F, '{print $NF}' >csv-sites.out
expect "csv site column" "$(printf 'three\nquarry north\nB')" "$(cat csv-sites.out)"
"$convert" --to rgf --location Ridge three.txt | tail -n +2 | cut -f5 >rgf-sites.out
expect "rgf LOCATION" "$(printf 'Ridge\nquarry north\nB')" "$(cat rgf-sites.out)"

echo "sites: $pass passed, $fail failed"
[ $fail = 0 ]
