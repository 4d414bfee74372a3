#!/usr/bin/env bash
# End-to-end tests of reading other programs' files: each fixture of readers/ is
# converted by its extension, shown with --show-input, read from standard input with
# --from, and the readers' stops and the new options' usage errors are checked.
set -u
bin=$(realpath "$1")
fixtures=$(realpath "$2")
. "$(dirname "$(realpath "$0")")/../shell_checks.sh"
cp "$fixtures"/* "$work"/
cd "$work" || exit 2

# check NAME WANT_RC WANT_STDOUT WANT_STDERR -- COMMAND...
check() {
  local name=$1 want_rc=$2 want_out=$3 want_err=$4
  shift 5
  "$@" >out.txt 2>err.txt
  local rc=$?
  local ok=1
  if [ "$rc" != "$want_rc" ]; then echo "FAIL $name: exit status $rc, expected $want_rc"; ok=0; fi
  if [ "$(cat out.txt)" != "$want_out" ]; then
    echo "FAIL $name: standard output"; diff <(echo "$want_out") out.txt | head -20; ok=0
  fi
  if [ "$(cat err.txt)" != "$want_err" ]; then
    echo "FAIL $name: standard error"; diff <(echo "$want_err") err.txt | head -20; ok=0
  fi
  if [ $ok = 1 ]; then pass=$((pass + 1)); else fail=$((fail + 1)); fi
}

check csv-by-extension 1 "\
# Ridge survey, sheet 2
# Station;Dip Direction;Dip;Trend;Plunge;Sense;Notes
 118 30  48 11 N # quarry wall; Station A1
 208 66 214 65 R # two lines; Station A2
# error in liniation data [120 30 ? N # A3;120;30;;20;N;no trend]
# error in character data [120 30 45 20 # sense not seen; Station A4]" "\
site.csv:6: error in liniation data (site A3)
site.csv:7: error in character data (site A4)" -- "$bin" --declination 2 site.csv

check csv-show-input 0 "\
# Ridge survey, sheet 2
# Station;Dip Direction;Dip;Trend;Plunge;Sense;Notes
120 30 45 20 N # quarry wall; Station A1
210 65.5 215 60 R # two lines; Station A2
120 30 ? N # A3;120;30;;20;N;no trend
120 30 45 20 # sense not seen; Station A4" "orvane-convert: site.csv: header row on line 2" \
  -- "$bin" --show-input site.csv

check csv-no-sense 1 "\
# Ridge survey, sheet 2
# Station;Dip Direction;Dip;Trend;Plunge;Sense;Notes
 120 30  45 20 # quarry wall; Station A1
 210 66 215 60 # two lines; Station A2
# error in liniation data [120 30 ? # A3;120;30;;20;N;no trend]
 120 30  45 20 # sense not seen; Station A4" "site.csv:6: error in liniation data (site A3)" \
  -- "$bin" --no-sense --no-projection site.csv

# Standard input is text unless --from says otherwise; its lines are named "-".
check csv-from-stdin 1 "$("$bin" site.csv 2>/dev/null)" "\
-:6: error in liniation data (site A3)
-:7: error in character data (site A4)" -- sh -c "\"$bin\" --from csv - < site.csv"
# Read whole from a pipe as in pieces from the file.
check fpl-from-pipe 1 "$("$bin" site.fpl 2>/dev/null)" "$("$bin" site.fpl 2>&1 >/dev/null | sed 's/^site.fpl:/-:/')" \
  -- sh -c "cat site.fpl | \"$bin\" --from fpl -"
check rgf-from-named-pipe 0 "$("$bin" --location site site.rgf 2>/dev/null)" "$("$bin" --location site site.rgf 2>&1 >/dev/null | sed 's/^site.rgf:/fifo.rgf:/')" \
  -- sh -c "cp site.set fifo.set && mkfifo fifo.rgf && { cat site.rgf >fifo.rgf & \"$bin\" --location site --from rgf fifo.rgf; }"
check csv-as-text 1 "$(head -1 site.csv)
# error in surface data [Station;Dip Direction;Dip;Trend;Plunge;Sense;Notes]" "-:2: error in surface data" \
  -- sh -c "head -2 site.csv | \"$bin\" --no-projection"

# A ".txt" with a header row is a spreadsheet; a ".csv" without one a field book.
cp site.csv table.txt
check txt-with-header 1 "$("$bin" site.csv 2>/dev/null)" "\
table.txt:6: error in liniation data (site A3)
table.txt:7: error in character data (site A4)" -- "$bin" table.txt
printf '120,30,45,20,N\n' >book.csv
check csv-without-header 0 " 120 30  45 20 N " "" -- "$bin" --no-projection book.csv

# A title row above the header: the header is looked for among the first ten lines,
# and --show-input tells where it was found.
printf 'Ridge survey, sheet 2\r\nid;Dip Direction;Dip;Trend;Plunge;Sense\r\n7;120;30;45;20;normal\r\n' >titled.csv
check csv-title-row 0 "\
# Ridge survey, sheet 2
# id;Dip Direction;Dip;Trend;Plunge;Sense
120 30 45 20 N # id 7" "orvane-convert: titled.csv: header row on line 2" -- "$bin" --show-input titled.csv
check csv-title-row-converted 0 "\
# Ridge survey, sheet 2
# id;Dip Direction;Dip;Trend;Plunge;Sense
 120 30  45 20 N # id 7" "" -- "$bin" --no-projection titled.csv

# Below the header every row is a record: one that begins with "#" is no comment.
printf 'id,dip_direction,dip,trend,plunge,sense\n#1,120,30,45,20,N\n# note\n' >hash.csv
check csv-hash-rows 1 "" "hash.csv:3: error in surface data" -- "$bin" --no-projection -o hash hash.csv
if [ "$(cat hash.fdt)" != "$(printf ' 120 30  45 20 N # id #1\r')" ]; then
  echo "FAIL csv-hash-rows: file"; fail=$((fail + 1))
fi

# What the spreadsheet reader cannot read with confidence stops it, with the cause.
printf 'dip_direction,dip,trend,plunge,sense\n120,30,45,20,"N\n120,30,45,20,N\n' >quote.csv
check csv-unclosed-quote 2 "" "orvane-convert: quote.csv:2: a double quote that is never closed: 120,30,45,20,\"N" \
  -- "$bin" quote.csv
printf '\xff\xfed\0d\0,\0d\0i\0p\0\r\0\n\0' >utf16.csv
check csv-utf16 2 "" "orvane-convert: utf16.csv: the file is UTF-16 text, which is not read: save it as UTF-8 (in a spreadsheet, as \"CSV UTF-8\")" \
  -- "$bin" utf16.csv

# The csv line column and the rgf DATA_ID name the line of the source file: record A4
# is on line 7 of site.csv, after a record of two lines.
check csv-line-column 0 "\
dip_direction,dip,trend,plunge,sense,comment,line,p_trend,p_plunge,t_trend,t_plunge,b_trend,b_plunge,site
120,30,45,20,,quarry wall; Station A1,3,,,,,,,A1
210,66,215,60,,two lines; Station A2,4,,,,,,,A2
120,30,45,20,,sense not seen; Station A4,7,,,,,,,A4" "site.csv:6: error in liniation data (site A3)" \
  -- sh -c "\"$bin\" --no-sense --no-projection --to csv site.csv | tr -d '\r'"
check rgf-data-id 0 "$(printf 'L3\nL4\nL7')" "site.csv:6: error in liniation data (site A3)" \
  -- sh -c "\"$bin\" --no-sense --to rgf site.csv | tail -n +2 | cut -f1"

check fpl 1 "\
# X=Ridge north
 118 30  48 11 R # quality 2; block A
 208 65 214 65 N 
# error in character data [120 30 45 20 # sense unknown]" "site.fpl:4: error in character data" \
  -- "$bin" --declination 2 site.fpl
cp site.fpl site.cor
check cor-is-fpl 1 "$("$bin" site.fpl 2>/dev/null)" "site.cor:4: error in character data" \
  -- "$bin" site.cor

# Records that begin with blanks are records, and every one reaches the output.
printf ' 2,118,30,48,11,site 1\n 2,118,30,48,11,site 2\n' >blanks.fpl
check fpl-leading-blanks 0 "" "" -- "$bin" --no-projection -o blanks.fdt blanks.fpl
if [ "$(cat blanks.fdt)" != "$(printf ' 118 30  48 11 N # site 1\r\n 118 30  48 11 N # site 2\r')" ]; then
  echo "FAIL fpl-leading-blanks: blanks.fdt"; cat -A blanks.fdt; fail=$((fail + 1))
fi

# A file that yields no fault record says so.
printf '; a note only\n\n' >none.fpl
check no-fault-records 1 "# a note only" "orvane-convert: no fault records in none.fpl" \
  -- "$bin" none.fpl
printf 'DATATYPE\tDIP_DIR\tDIP\n' >header.rgf
check no-fault-records-stdin 1 "# DATATYPE DIP_DIR DIP" "orvane-convert: no fault records in -" \
  -- sh -c "\"$bin\" --from rgf <header.rgf"

# A row whose cells an extra tab has moved is an error line, not a comment.
printf 'DATATYPE\tDIP_DIR\tDIP\tL_DIP_DIR\tL_DIP\tSENSE\n\tSTRIAE\t120\t30\t45\t20\tNORMAL\n' >shifted.rgf
check rgf-shifted-row 1 "# DATATYPE DIP_DIR DIP L_DIP_DIR L_DIP SENSE
# error in surface data [? ? ? # STRIAE 120 30 45 20 NORMAL]" "shifted.rgf:2: error in surface data" \
  -- "$bin" shifted.rgf

# site.set says DATARULE: R: the DIP_DIR column holds right-hand-rule strikes, the
# bedding row's too, whose attitude RIDGE's faults carry.
check rgf-with-set-file 0 "\
# DATA_ID LOCATION LOC_X LOC_Y FORMATION DATATYPE DIP_DIR DIP L_DIP_DIR L_DIP SENSE COMMENT
151 61 R80E N 180/10 # id 1; RIDGE; first
300 65 215 60 R 180/10 # id 2; RIDGE
# BEDDING: 3    marl BEDDING 90 10" "" -- "$bin" --show-input site.rgf
check rgf-converted 0 "\
# DATA_ID LOCATION LOC_X LOC_Y FORMATION DATATYPE DIP_DIR DIP L_DIP_DIR L_DIP SENSE COMMENT
 149 61 129 59 N # id 1; RIDGE; first
 298 65 242 50 R # id 2; RIDGE
# BEDDING: 3    marl BEDDING 90 10" "" -- "$bin" --declination 2 site.rgf
cp site.rgf other.rgf
check rgf-without-set-file 0 "\
# DATA_ID LOCATION LOC_X LOC_Y FORMATION DATATYPE DIP_DIR DIP L_DIP_DIR L_DIP SENSE COMMENT
61 61 R80S N 90/10 # id 1; RIDGE; first
210 65 215 60 R 90/10 # id 2; RIDGE
# BEDDING: 3    marl BEDDING 90 10" "" -- "$bin" --show-input other.rgf

check strabospot 1 "\
 118 30  48 11 N # spot Ridge 1; id 17
# error in liniation data [120 30 ? N # {\"type\":\"planar_orientation\",\"feature_type\":\"fault\",\"strike\":30,\"dip\":30,\"fault_or_sz_type\":\"normal\",\"associated_orientation\":[{\"type\":\"linear_orientation\",\"plunge\":20}]}]" \
  "site.json:16: error in liniation data (site Ridge 1)" -- "$bin" --declination 2 site.json

# A fault data file from a spreadsheet: CR LF, comment and error lines left out.
check csv-to-fdt 1 "" "\
site.csv:6: error in liniation data (site A3)
site.csv:7: error in character data (site A4)" -- "$bin" --declination 2 -o out site.csv
if [ "$(cat out.fdt)" != "$(printf ' 118 30  48 11 N # quarry wall; Station A1\r\n 208 66 214 65 R # two lines; Station A2\r')" ]; then
  echo "FAIL csv-to-fdt: file"; fail=$((fail + 1))
fi

# Numeric senses of unknown meaning stop the reader; no file is written.
printf 'dip_direction,dip,trend,plunge,sense\n120,30,45,20,1\n' >codes.csv
check numeric-senses-stop 2 "" "orvane-convert: codes.csv:2: column \"sense\" gives the sense as numbers, whose meaning differs between programs: choose apsg (1 normal, -1 reverse) or tectonicsfp (1 reverse, 2 normal, 3 dextral, 4 sinistral) with --sense-codes" \
  -- "$bin" -o codes codes.csv
if [ -e codes.fdt ]; then echo "FAIL numeric-senses-stop: codes.fdt written"; fail=$((fail + 1)); fi
check numeric-senses-tectonicsfp 0 "# dip_direction,dip,trend,plunge,sense
120 30 45 20 R" "" -- "$bin" --show-input --sense-codes tectonicsfp codes.csv
check numeric-senses-apsg 0 "# dip_direction,dip,trend,plunge,sense
120 30 45 20 N" "" -- "$bin" --show-input --sense-codes apsg codes.csv
printf '{"a": 1}' >x.json
check not-a-project 2 "" "orvane-convert: x.json: not a StraboSpot project: it has no \"spotsDb\"" \
  -- "$bin" x.json

# A project that is no JSON is quoted where it stops being JSON; a spot key given
# twice stops the reader, naming it.
printf '{"spotsDb": {\n  "17": {"name": "A" "id": 17}}}' >broken.json
check not-json 2 "" "orvane-convert: broken.json:2: not a StraboSpot project: not JSON at byte 25 of the line:   \"17\": {\"name\": \"A\" \"id\"" \
  -- "$bin" broken.json
printf '{"spotsDb": {"17": {}, "18": {},\n"17": {}}}' >twice.json
check spot-key-twice 2 "" "orvane-convert: twice.json:2: not a StraboSpot project: the spot key \"17\" is given twice in \"spotsDb\"; an export gives each spot once" \
  -- "$bin" -o twice twice.json
if [ -e twice.fdt ]; then echo "FAIL spot-key-twice: twice.fdt written"; fail=$((fail + 1)); fi

# A declination the project records is told with what the run does with it; the
# measurements are read as stored (the same lines with or without it).
sed 's/^{$/{"projectDb": {"project": {"description": {"magnetic_declination": 12.5}}},/' \
  site.json >declined.json
project_note="the project records a magnetic declination of 12.5 degrees (east positive), which StraboSpot may or may not have applied to its measurements: they are read as stored"
check declination-recorded 0 "$("$bin" --show-input site.json)" \
  "orvane-convert: declined.json: $project_note, with no declination applied; a declination of -12.5 (west positive) would apply the project's" \
  -- "$bin" --show-input declined.json
check declination-recorded-applied 1 "$("$bin" --declination -12.5 site.json 2>/dev/null)" "\
orvane-convert: declined.json: $project_note, and the run's declination of -12.5 (west positive), the project's, is applied
declined.json:16: error in liniation data (site Ridge 1)" -- "$bin" --declination -12.5 declined.json
check declination-recorded-other 1 "$("$bin" --declination 2 site.json 2>/dev/null)" "\
orvane-convert: -: $project_note, and the run's declination of 2 (west positive) is applied
-:16: error in liniation data (site Ridge 1)" -- sh -c "\"$bin\" --declination 2 --from strabospot <declined.json"
# Tables of other programs and papers. Angelier's shape, worked by hand: 045 60S 80E
# dips 60 to 135, the rake 80 from the end 045 gives 115.57/58.53; 090 50N 30W
# 0/50 and 290.36/22.52; N30W 70SW 45N 240/70 and 311.12/41.64; the azimuth 340 on
# 120/40 is up the dip, the line plunges 32.73 toward 160.
check table-angelier 0 "\
# Normal faults of a ridge in eastern Crete (values invented for the tests)
# A rake without a letter is the azimuth of the slickensides.
#Strike	Dip	Rake
 135 60 115.6 58.5 N 
 0 50 290.4 22.5 N 
 240 70 311.1 41.6 N 
 120 40 160 32.7 N " "" -- "$bin" --decimal --sense N crete.txt
check table-without-sense 1 "\
# Normal faults of a ridge in eastern Crete (values invented for the tests)
# A rake without a letter is the azimuth of the slickensides.
#Strike	Dip	Rake
# error in character data [135 60 R80N]
# error in character data [0 50 R30W]
# error in character data [240 70 R45N]
# error in character data [120 40 160 32.73240720961235]" "\
orvane-convert: crete.txt: no sense column: give the sense of its faults with --sense N, R, D or S, or convert it with --no-sense
crete.txt:4: error in character data
crete.txt:5: error in character data
crete.txt:6: error in character data
crete.txt:7: error in character data" -- "$bin" crete.txt
check table-no-sense 0 " 135 60 116 59 
   0 50 290 23 " "" -- sh -c "\"$bin\" --no-sense --no-projection crete.txt | sed -n 4,5p"
# OpenStereo's text file: its own sense codes; the lines are those of the same
# faults typed in a field book.
printf '120 50 130 49.6 N\n300 30 290 29.6 R\n80 70 168 5.5 D\n200 60 112 3.5 S\n10 45 10 45\n' >typed.txt
check table-openstereo 1 "$(head -7 faults-os.txt)
$("$bin" --decimal typed.txt 2>/dev/null)" "faults-os.txt:12: error in character data" \
  -- "$bin" --decimal faults-os.txt
check table-openstereo-codes-win 1 "$("$bin" faults-os.txt 2>/dev/null)" "faults-os.txt:12: error in character data" \
  -- "$bin" --sense-codes apsg faults-os.txt
check table-from-stdin 0 "135 60 R80N N" "" -- sh -c "printf '045 60S 80E\n' | \"$bin\" --from table --sense N --show-input"
# A field book stays a field book, also under a comment that names its columns.
printf '# dip direction, dip, trend, plunge, sense\n120 30 45 20 N\n' >book.txt
check table-field-book 0 "# dip direction, dip, trend, plunge, sense
 120 30  45 20 N " "" -- "$bin" --no-projection book.txt

check show-input-text 0 "$(printf '120 30 45 20 N\n# note')" "" -- sh -c "printf '120 30 45 20 N\r\n# note' | \"$bin\" --show-input"

check bad-format 64 "" "$(usage "unknown format 'xls' for --from: choose text, csv, table, strabospot, fpl, rgf")" \
  -- "$bin" --from xls site.csv
check bad-sense-codes 64 "" "$(usage "unknown sense codes 'APSG' for --sense-codes: choose apsg or tectonicsfp")" \
  -- "$bin" --sense-codes APSG site.csv
check bad-sense 64 "" "$(usage "bad sense 'n' for --sense: choose N, R, D or S")" \
  -- "$bin" --sense n crete.txt
check show-input-with-output 64 "" "$(usage "--show-input writes field-book lines to standard output: not with -o, --to, --stereonet, --analysis or --plot")" \
  -- "$bin" --show-input -o x site.csv

checks_end readers
