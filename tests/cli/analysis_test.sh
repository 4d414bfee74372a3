#!/usr/bin/env bash
# The converter's analysis: --analysis as JSON, as CSV, as a text report and on standard
# output beside the converted lines, --bootstrap, --seed, --exclude, the clashes and
# bad values (usage errors with their exact messages), sites that cannot be inverted
# (never a NaN), files replaced atomically, the same bytes however many threads run.
set -u
convert=$(realpath "$1")
generate=$(realpath "$2")
. "$(dirname "$(realpath "$0")")/../shell_checks.sh"
cd "$work" || exit 2
no_number_lost() { ! grep -qiE 'nan|inf' "$1"; }

# Strike-slip faults made from a known tensor (sigma1 150/00, sigma2 vertical, phi
# 0.55), a lineation along the strike marked N (no slip vector: left out), an error
# line and a comment.
cat >book.txt <<'EOF'
# road cut, strike-slip
283 47 198  5 S
 29 57 108 16 D
 72 48  35 42 N
106 84  17  1 S
90 45 0 0 N # along the strike
118 71 206  6 S
101 79  11  1 S
35 50 N
208 69 293 15 D
 75 64   8 38 S
218 50 283 27 D
350 49 282 23 D
EOF
"$convert" book.txt >plain.txt 2>plain-err.txt
"$convert" -o plain book.txt 2>/dev/null

# JSON: the converted lines and diagnostics as without the analysis.
"$convert" --analysis site.json book.txt >out.txt 2>err.txt
check "json: exit status of the run" [ $? = 1 ]
check "json: standard output unchanged" cmp -s out.txt plain.txt
check "json: standard error unchanged" cmp -s err.txt plain-err.txt
check "json: the site, its faults and the fault left out" starts site.json \
  '{"sites":[{"site":"book","faults":10,"left_out":[{"line":6,"reason":"horizontal lineation marked N: neither down nor up"}],"kinematic":{"P":'
check "json: michael with its bootstrap" has site.json \
  '"regime":"pure strike-slip","shmax":148.6'
check "json: michael's confidence" has site.json '"confidence":{"resamples":1000,"used":1000,"seed":20260113,"sigma1":'
check "json: per fault, by source line" has site.json '"faults_detail":[{"line":2,"P":{"trend":159.88,"plunge":33.08},'
one_line_document() { [ "$(wc -l <"$1")" = 1 ] && [ "$(tail -c 5 "$1" | od -An -c | tr -d ' ')" = ']}]}\n' ]; }
check "json: one line, ending the document" one_line_document site.json
check "json: no NaN" no_number_lost site.json
# Any letter case of the extension is JSON; every other name the text report.
"$convert" --analysis SITE.Json book.txt >/dev/null 2>&1
check "json: upper-case extension" cmp -s SITE.Json site.json

# Text: the report a geologist reads.
"$convert" --analysis site.txt book.txt >out.txt 2>/dev/null
check "text: standard output unchanged" cmp -s out.txt plain.txt
check "text: site and left out" starts site.txt 'Site book
  faults analysed: 10, left out: 1
    line 6: horizontal lineation marked N: neither down nor up

Kinematic axes (summed moment tensor, unit weights)'
check "text: inversion table" has site.txt '  phi (R = 1 - phi)   0.61 (0.39)        0.66 (0.34)        0.57 (0.43)'
check "text: bootstrap" has site.txt '  michael bootstrap: 1000 resamples (1000 used), seed 20260113'
check "text: a fault's row" has site.txt '      5  331.2/05.0  240.9/03.5      0.0 e    1.6 g    2.2 e    5.8 g    1.4 e    2.5 g'

# CSV: a row per fault analysed or left out, by line, with the JSON's numbers.
"$convert" --analysis site.csv book.txt >out.txt 2>/dev/null
check "csv: standard output unchanged" cmp -s out.txt plain.txt
check "csv: header, CR LF" starts site.csv "site,line,p_trend,p_plunge,t_trend,t_plunge,b_trend,b_plunge,michael_misfit,michael_rup,angelier_misfit,angelier_rup,iterative_misfit,iterative_rup,left_out$(printf '\r')"
check "csv: an analysed fault" has site.csv 'book,2,159.88,33.08,52.4,24.75,293.3,46.54,1.94,26.69,20.34,42.47,2.62,27.99,'
check "csv: the fault left out" has site.csv 'book,6,,,,,,,,,,,,,horizontal lineation marked N: neither down nor up'
check "csv: a row per converted line" [ "$(cut -d, -f2 site.csv | tr -d '\r' | paste -sd' ')" = "line 2 3 4 5 6 7 8 10 11 12 13" ]
# The JSON's faults_detail turned into rows: "line,P,T,B,misfit m a i,rup m a i" ->
# "book,line,P,T,B,m misfit,m rup,a misfit,a rup,i misfit,i rup,".
json_rows() {
  grep -oE '\{"line":[0-9]+,"P":\{[^}]*\},"T":\{[^}]*\},"B":\{[^}]*\},"misfit":\{[^}]*\},"rup":\{[^}]*\}\}' site.json |
    sed -E 's/"[a-zA-Z_]+"://g; s/[{}]//g; s/null//g' |
    awk -F, -v OFS=, '{ print "book", $1, $2, $3, $4, $5, $6, $7, $8, $11, $9, $12, $10, $13, "" }'
}
check "csv: the JSON's numbers" [ "$(json_rows)" = "$(grep -v -e '^site,' -e ',[a-z][^,]*.$' site.csv | tr -d '\r')" ]
"$convert" --analysis SITE.CSV book.txt >/dev/null 2>&1
check "csv: upper-case extension" cmp -s SITE.CSV site.csv
"$convert" --analysis ex.csv --exclude 3 book.txt >/dev/null 2>&1
check "csv: a fault excluded" has ex.csv 'book,3,,,,,,,,,,,,,excluded'

# Standard output: the report alone; the converted lines go to -o files only.
"$convert" --analysis - book.txt >out.txt 2>err.txt
check "standard output: exit status" [ $? = 1 ]
check "standard output: the text report alone" cmp -s out.txt site.txt
check "standard output: diagnostics as before" cmp -s err.txt plain-err.txt
"$convert" --analysis - -o conv book.txt >out.txt 2>/dev/null
check "standard output with -o: report" cmp -s out.txt site.txt
check "standard output with -o: file" cmp -s conv.fdt plain.fdt
# -o - is standard output in -o's format, here a fault data file.
"$convert" -o - --analysis site2.json book.txt >out.txt 2>/dev/null
check "-o -: the fault data file on standard output" cmp -s out.txt plain.fdt
check "-o -: analysis as before" cmp -s site2.json site.json
check "-o -: no file named -" [ ! -e ./-.fdt ]

# Standard output takes one writer; analysis options need the analysis.
while IFS='|' read -r name message args; do
  read -ra argv <<<"$args"
  "$convert" "${argv[@]}" book.txt >out.txt 2>err.txt
  rc=$?
  if [ $rc = 64 ] && [ "$(cat err.txt)" = "$(usage "$message")" ] && [ ! -s out.txt ] &&
    [ ! -e a.json ] && [ ! -e x.fdt ]; then
    pass=$((pass + 1))
  else
    echo "FAIL $name: exit status $rc, standard error:"; cat err.txt
    fail=$((fail + 1))
  fi
done <<'EOF'
clash with -o -|--analysis - and -o - both write to standard output|--analysis - -o - -o x.csv
clash with --to|--analysis - writes to standard output: --to without -o has nothing to name|--analysis - --to csv
show input|--show-input writes field-book lines to standard output: not with -o, --to, --stereonet, --analysis or --plot|--show-input --analysis a.json
bootstrap alone|--bootstrap changes the analysis: give --analysis or --plot|--bootstrap 10 -o x
seed alone|--seed changes the analysis: give --analysis or --plot|--seed 1 -o x
exclude alone|--exclude changes the analysis: give --analysis or --plot|--exclude 3 -o x
EOF
# Bad values: exact messages, nothing written.
bad_value() {  # option, value, what the message asks for
  "$convert" --analysis a.json "$1" "$2" book.txt >out.txt 2>err.txt
  local rc=$?
  if [ $rc = 64 ] && [ "$(cat err.txt)" = "$(usage "bad value '$2' for $1: $3")" ] &&
    [ ! -s out.txt ] && [ ! -e a.json ]; then
    pass=$((pass + 1))
  else
    echo "FAIL $1 '$2': exit status $rc, standard error:"; cat err.txt
    fail=$((fail + 1))
  fi
}
for v in -1 x '' 1.5 +5 ' 5' 1000001 99999999999999999999; do
  bad_value --bootstrap "$v" "give a whole number of resamples from 0 to 1000000"
done
for v in -1 x '' 18446744073709551616 1e3; do
  bad_value --seed "$v" "give a whole number from 0 to 18446744073709551615"
done
for v in x 0 5-3 1, ,1 '' '1, 2' 1-2-3 -4 3- 1..4 99999999999999999999; do
  bad_value --exclude "$v" "give line numbers and ranges such as 12,15-18"
done

# --bootstrap 0: no confidence, everything else as before.
"$convert" --analysis b0.json --bootstrap 0 book.txt >/dev/null 2>&1
check "bootstrap 0: no confidence" has b0.json '"mean_rup":23.9,"confidence":null},"angelier"'
strip_confidence() { sed -E 's/"confidence":(\{[^}]*\}|null)//g' "$1"; }
check "bootstrap 0: the rest unchanged" [ "$(strip_confidence b0.json)" = "$(strip_confidence site.json)" ]
"$convert" --analysis b0.txt --bootstrap 0 book.txt >/dev/null 2>&1
check "bootstrap 0: no bootstrap in the report" bash -c '! grep -q bootstrap b0.txt'

# --seed: the same bytes run after run; another seed changes the confidence only.
"$convert" --analysis s1.json --seed 1 book.txt >/dev/null 2>&1
"$convert" --analysis s1-again.json --seed 1 book.txt >/dev/null 2>&1
"$convert" --analysis s-default.json --seed 20260113 book.txt >/dev/null 2>&1
check "seed: same bytes twice" cmp -s s1.json s1-again.json
check "seed: the default seed is the one written" cmp -s s-default.json site.json
check "seed: another seed, another confidence" bash -c '! cmp -s s1.json site.json'
check "seed: nothing else changes" [ "$(strip_confidence s1.json)" = "$(strip_confidence site.json)" ]
check "seed: written" has s1.json '"seed":1,'
"$convert" --analysis max.json --seed 18446744073709551615 --bootstrap 20 book.txt >/dev/null 2>&1
check "seed: the largest" has max.json '"resamples":20,"used":20,"seed":18446744073709551615,'

# --exclude: the faults on those source lines are left out as "excluded", in line
# order among the others; lines without a fault (a comment, an error line, lines past
# the end) are passed over. The result changes.
"$convert" --analysis ex.json --exclude 3-4,1 --exclude 9,12,400-500 book.txt >out.txt 2>/dev/null
check "exclude: converted lines unchanged" cmp -s out.txt plain.txt
check "exclude: listed" starts ex.json '{"sites":[{"site":"book","faults":7,"left_out":[{"line":3,"reason":"excluded"},{"line":4,"reason":"excluded"},{"line":6,"reason":"horizontal lineation marked N: neither down nor up"},{"line":12,"reason":"excluded"}],'
check "exclude: the result changes" bash -c '[ "$(grep -o "\"phi\":[0-9.]*" ex.json | head -1)" != "$(grep -o "\"phi\":[0-9.]*" site.json | head -1)" ]'
check "exclude: excluded faults have no detail" bash -c '! grep -q "{\"line\":3,\"P\"" ex.json'
# A spreadsheet's lines are the lines of the file: the record of line 3 spans two.
printf 'dip_direction,dip,trend,plunge,sense,comment\n283,47,198,5,S,"two\nlines"\n29,57,108,16,D,\n72,48,35,42,N,\n106,84,17,1,S,\n118,71,206,6,S,\n' >book.csv
"$convert" --analysis csv.json --exclude 4 book.csv >/dev/null 2>&1
check "exclude: lines of a spreadsheet" starts csv.json \
  '{"sites":[{"site":"book","faults":4,"left_out":[{"line":4,"reason":"excluded"}],'
check "exclude: a spreadsheet's detail by its lines" has csv.json '"faults_detail":[{"line":2,"P":'
check "exclude: a spreadsheet's detail by its lines (2)" has csv.json '{"line":5,"P":'

# Sites that cannot be inverted: reasons, never NaN, never a crash.
site_case() {  # name, options, expected exit status, input bytes, texts the JSON must hold...
  local name=$1 options=$2 want=$3 input=$4
  shift 4
  printf '%b' "$input" | "$convert" $options --analysis edge.json >/dev/null 2>&1
  local rc=$?
  printf '%b' "$input" | "$convert" $options --analysis - 2>/dev/null >edge.txt
  local ok=1
  [ $rc = "$want" ] || { echo "FAIL $name: exit status $rc"; ok=0; }
  for text in "$@"; do has edge.json "$text" || { echo "FAIL $name: no $text"; ok=0; }; done
  no_number_lost edge.json && no_number_lost edge.txt || { echo "FAIL $name: NaN"; ok=0; }
  [ -s edge.txt ] || { echo "FAIL $name: no report"; ok=0; }
  if [ $ok = 1 ]; then pass=$((pass + 1)); else fail=$((fail + 1)); fi
}
site_case "empty run" "" 0 '' '{"sites":[]}'
check "empty run: the report says so" [ "$(cat edge.txt)" = "No site to analyse." ]
site_case "error lines only" "" 1 '35 50 N\n# comment\n1 2 3\n' '{"sites":[]}'
site_case "one fault" "" 0 '90 45 90 45 N\n' \
  '"faults":1,"left_out":[],"kinematic":{"P":{"trend":270,"plunge":90},' \
  '"stress":{"michael":{"reason":"needs at least 4 faults on distinct planes"},"angelier":{"reason":"needs at least 3 faults on distinct planes"},"iterative":{"reason":"needs at least 4 faults on distinct planes"}}' \
  '"misfit":{"michael":null,"angelier":null,"iterative":null}'
site_case "parallel faults" "" 0 '90 45 90 45 N\n90 45 100 44 N\n90 45 80 44 N\n90 45 120 40 N\n90 45 60 40 N\n' \
  '"faults":5,' '"michael":{"reason":"needs at least 4 faults on distinct planes"}'
site_case "no senses" --no-sense 0 '90 45 90 45\n' \
  '"faults":0,"left_out":[{"line":1,"reason":"no sense of slip"}]' \
  '"kinematic":{"reason":"no fault with a slip vector"}'
site_case "no planes" --no-surface 0 '90 45 N\n' '"left_out":[{"line":1,"reason":"no plane"}]'
site_case "no lineations" --no-lineation 0 '90 45 N\n' '"left_out":[{"line":1,"reason":"no lineation"}]'

# Files: atomic like -o; one that is the input or another output is refused.
printf 'old\n' >old.json
cp old.json keep.json
"$convert" --analysis keep.json --declination 2W book.txt >/dev/null 2>&1
check "stopped run: exit 2" [ $? = 2 ]
check "stopped run: old analysis kept" cmp -s keep.json old.json
check "stopped run: no temporary file" [ -z "$(ls | grep -F '.tmp-')" ]
"$convert" --analysis missing/a.json book.txt >out.txt 2>err.txt
check "unwritable: exit 2" [ $? = 2 ]
check "unwritable: message" grep -q "^orvane-convert: cannot write 'missing/a.json': " err.txt
check "unwritable: nothing converted" [ ! -s out.txt ]
"$convert" --analysis book.txt book.txt >/dev/null 2>err.txt
check "analysis is the input: 64" [ $? = 64 ]
check "analysis is the input: message" [ "$(cat err.txt)" = "orvane-convert: input and output are the same file" ]
ln -s plain.fdt link.json
"$convert" -o plain --analysis link.json book.txt >/dev/null 2>err.txt
check "analysis is an output: 64" [ $? = 64 ]
check "analysis is an output: message" \
  [ "$(cat err.txt)" = "orvane-convert: two outputs are the same file: 'plain.fdt' and 'link.json'" ]

# Something that is not a regular file is written directly, never replaced: a named
# pipe (as a shell's ">(...)" is) gets the analysis and stays a pipe; a folder is
# refused before the input is read.
mkfifo pipe
cat pipe >from-pipe.txt &
reader=$!
"$convert" --analysis pipe book.txt >out.txt 2>/dev/null
check "named pipe: exit status of the run" [ $? = 1 ]
wait "$reader"
check "named pipe: the report" cmp -s from-pipe.txt site.txt
check "named pipe: still a pipe" [ -p pipe ]
check "named pipe: converted lines as before" cmp -s out.txt plain.txt
mkdir folder
"$convert" --analysis folder book.txt >out.txt 2>err.txt
check "folder: exit 2" [ $? = 2 ]
check "folder: message" [ "$(cat err.txt)" = "orvane-convert: cannot write 'folder': Is a directory" ]
check "folder: nothing converted" [ ! -s out.txt ]

# Standard output that cannot be written: exit 2 with the reason.
"$convert" --analysis - book.txt >/dev/full 2>err.txt
check "full standard output: exit 2" [ $? = 2 ]
check "full standard output: message" has err.txt "orvane-convert: cannot write '-': No space left on device"

# Blocks converted in parallel give the analysis of one thread.
"$generate" 7000 >big.txt
ORVANE_THREADS=1 "$convert" --analysis one.json --bootstrap 50 big.txt >/dev/null 2>&1
ORVANE_THREADS=3 "$convert" --analysis three.json --bootstrap 50 big.txt >/dev/null 2>&1
check "threads: same analysis" cmp -s one.json three.json
# Every converted line of every block is in the analysis, once.
every_line_once() {
  local converted analysed left
  converted=$("$convert" big.txt 2>/dev/null | grep -c '^ *[0-9]')
  analysed=$(grep -oE '\{"line":[0-9]+,"P"' one.json | sort -u | wc -l)
  left=$(grep -oE '\{"line":[0-9]+,"reason"' one.json | sort -u | wc -l)
  [ "$converted" -gt 5000 ] && [ $((analysed + left)) = "$converted" ] &&
    grep -q "\"faults\":$analysed," one.json
}
check "threads: every converted line analysed once" every_line_once

# A site named in a Windows-1252 book is named in UTF-8 in the report and the plots.
printf '# site Caf\xe9\n' >latin.txt
grep -v '^#' book.txt >>latin.txt
"$convert" --analysis latin.json --plot latin.svg --plot-kind stress latin.txt >/dev/null 2>&1
check "a Windows-1252 site name in UTF-8: the report" has latin.json '"site":"Café"'
check "a Windows-1252 site name in UTF-8: the plot" has latin.svg 'Café: Stress axes'

checks_end analysis
