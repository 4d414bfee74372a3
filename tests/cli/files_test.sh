#!/usr/bin/env bash
# The converter's files and streams: -o and --stereonet never damage what was
# there, also when a write fails, signals leave no temporary file, closed or full
# standard streams are reported, a line over 1 MiB is one error line, and a memory
# limit never ends a run without a message.
set -u
convert=$(realpath "$1")
generate=$(realpath "$2")
. "$(dirname "$(realpath "$0")")/../shell_checks.sh"
cd "$work" || exit 1
"$generate" 200000 >book.txt
printf '120 30 45 20 N # a\n35 50 N\n' >small.txt
printf 'old file\r\n' >old.fdt
# The old file unchanged and no temporary file beside it.
untouched() { cmp -s "$1" old.fdt && [ -z "$(ls | grep -F '.tmp-')" ]; }

# Exit 2 leaves an existing file as it was and creates none.
cp old.fdt out.fdt
"$convert" --declination 2W -o out book.txt 2>err.txt
check "stopped run: exit 2" [ $? = 2 ]
check "stopped run: old file kept" untouched out.fdt
check "stopped run: message" grep -qx 'book.txt:1: Declination "2W" is not a number' err.txt
"$convert" --declination 2W -o new book.txt 2>/dev/null
check "stopped run: no new file" [ ! -e new.fdt ]
mkdir folder
"$convert" -o out folder 2>err.txt
check "input is a folder: exit 2" [ $? = 2 ]
check "input is a folder: old file kept" untouched out.fdt
check "input is a folder: message" grep -qx "orvane-convert: cannot read 'folder': Is a directory" err.txt
"$convert" -o out --stereonet missing/net.svg book.txt 2>err.txt
check "stereonet cannot be written: exit 2" [ $? = 2 ]
check "stereonet cannot be written: old file kept" untouched out.fdt

# A write that fails midway (the disk full; here the file may not grow past 100 KiB,
# SIGXFSZ ignored so that write() reports it): exit 2, the message names the file,
# an existing file stays as it was and no file is created. The limit binds only the
# converter: its messages go through a pipe to a shell outside it.
limited() {  # the converter's arguments; prints its messages but line errors, then rc=N
  (
    trap '' XFSZ
    ulimit -f 100
    "$convert" "$@" 2>&1 >/dev/null
    echo "rc=$?"
  ) | grep -v ':[0-9][0-9]*: '
}
no_file() { [ ! -e "$1" ] && [ -z "$(ls | grep -F '.tmp-')" ]; }
for target in out new; do
  rm -f out.fdt new.fdt
  [ $target = out ] && cp old.fdt out.fdt
  messages=$(limited -o $target book.txt)
  check "-o $target, write fails: exit 2" [ "${messages##*$'\n'}" = rc=2 ]
  check "-o $target, write fails: message" \
    grep -qx "orvane-convert: cannot write '$target.fdt': File too large" <<<"$messages"
  if [ $target = out ]; then
    check "-o out, write fails: old file kept" untouched out.fdt
  else
    check "-o new, write fails: no file" no_file new.fdt
  fi
done
printf 'old net' >net.svg
messages=$(limited --stereonet net.svg book.txt)
check "stereonet write fails: exit 2" [ "${messages##*$'\n'}" = rc=2 ]
check "stereonet write fails: message" \
  grep -qx "orvane-convert: cannot write 'net.svg': File too large" <<<"$messages"
check "stereonet write fails: old net kept" [ "$(cat net.svg)" = "old net" ]
rm -f net.svg
check "stereonet write fails: no temporary file" no_file net.svg

# A signal during the run removes the temporary file and ends the program by it.
for signal in TERM HUP INT; do
  rm -f fifo
  mkfifo fifo
  cp old.fdt out.fdt
  # A job of its own, so that SIGINT is not ignored as in a background job.
  set -m
  "$convert" -o out fifo 2>/dev/null &
  pid=$!
  set +m
  exec 3>fifo
  cat book.txt >&3  # returns once the converter has read nearly all of it
  tmp=$(ls | grep -cF 'out.fdt.tmp-')
  kill -"$signal" "$pid"
  { wait "$pid"; } 2>/dev/null  # no "Terminated" from the shell
  rc=$?
  exec 3>&-
  check "SIG$signal: temporary file existed" [ "$tmp" = 1 ]
  check "SIG$signal: exit 128 + signal (got $rc)" [ $rc = $((128 + $(kill -l "$signal"))) ]
  check "SIG$signal: old file kept, temporary file gone" untouched out.fdt
done

# Input and output one file: refused before anything is read.
cp small.txt same.fdt
ln -s same.fdt link.fdt
ln -s same.fdt link.svg
for args in "same.fdt -o same.fdt" "same.fdt -o same" "link.fdt -o same" "same.fdt -o link" \
  "same.fdt --stereonet link.svg" "-o same"; do
  # shellcheck disable=SC2086
  "$convert" $args <same.fdt >/dev/null 2>err.txt
  rc=$?
  check "same file ($args): exit 64" [ $rc = 64 ]
  check "same file ($args): message" grep -qx "orvane-convert: input and output are the same file" err.txt
  check "same file ($args): unchanged" cmp -s same.fdt small.txt
done

# -o to a link replaces the file it points to; the link stays.
cp old.fdt target.fdt
ln -s target.fdt out-link.fdt
"$convert" -o out-link small.txt 2>/dev/null
check "link: still a link" [ -L out-link.fdt ]
check "link: target written" [ "$(cat target.fdt)" = "$(printf ' 120 30  50 11 N # a\r')" ]

# Closed standard streams: diagnostics never land in the output file.
"$convert" -o closed small.txt 2>&-
check "2>&-: exit 1" [ $? = 1 ]
check "2>&-: file holds only the output" [ "$(cat closed.fdt)" = "$(printf ' 120 30  50 11 N # a\r')" ]
"$convert" small.txt 2>err.txt >&-
check "1>&-: exit 2" [ $? = 2 ]
check "1>&-: message" grep -qx "orvane-convert: cannot write '-': Bad file descriptor" err.txt
"$convert" 2>err.txt <&-
check "0<&-: exit 2" [ $? = 2 ]
check "0<&-: message" grep -qx "orvane-convert: cannot read '-': Bad file descriptor" err.txt

# Standard output that cannot be written.
if [ -w /dev/full ]; then
  "$convert" book.txt >/dev/full 2>err.txt
  check "/dev/full: exit 2" [ $? = 2 ]
  check "/dev/full: message" grep -qx "orvane-convert: cannot write '-': No space left on device" err.txt
  for option in --help --version; do
    "$convert" $option >/dev/full 2>err.txt
    check "$option >/dev/full: exit 2" [ $? = 2 ]
    check "$option >/dev/full: message" grep -qx "orvane-convert: cannot write '-': No space left on device" err.txt
  done
fi
(
  trap '' PIPE
  "$convert" book.txt 2>err.txt | head -c 10 >/dev/null
  exit "${PIPESTATUS[0]}"
)
check "broken pipe, SIGPIPE ignored: exit 2" [ $? = 2 ]
check "broken pipe: message" grep -qx "orvane-convert: cannot write '-': Broken pipe" err.txt

# A line over 1 MiB is one error line keeping its first 1 MiB; the run goes on.
{ printf '120 30 45 20 N\n'; head -c 1500000 /dev/zero | tr '\0' 'x'; printf '\n120 30 45 20 N\n'; } >long.txt
"$convert" long.txt >long.out 2>err.txt
check "overlong line: exit 1" [ $? = 1 ]
check "overlong line: message" grep -qx "long.txt:2: line longer than 1048576 bytes" err.txt
{ printf ' 120 30  50 11 N \n# line longer than 1048576 bytes ['; head -c 1048576 /dev/zero | tr '\0' 'x'; printf ']\n 120 30  50 11 N \n'; } >long.want
check "overlong line: output" cmp -s long.out long.want
# Memory stays bounded without any line end: 300 MB of NUL bytes.
if [ -x /usr/bin/time ]; then
  head -c 300000000 /dev/zero >zeros.bin
  /usr/bin/time -f '%M' -o rss.txt "$convert" zeros.bin >zeros.out 2>/dev/null
  rc=$?
  rss=$(tail -1 rss.txt)
  check "NUL bytes: exit 1" [ $rc = 1 ]
  check "NUL bytes: one line" [ "$(wc -l <zeros.out)" = 1 ]
  check "NUL bytes: peak memory ${rss} KiB under 64 MiB" [ "$rss" -lt 65536 ]
  rm -f zeros.bin zeros.out
fi

# Under a memory limit no input ends the converter without a message: a field book
# without line ends stays within it. Sanitizers reserve more address space than the
# limit allows, so their builds skip this.
# shellcheck disable=SC2016
if bash -c 'ulimit -v 1000000 && "$0" --version; exit $?' "$convert" >/dev/null 2>&1; then
  messages=$( (
    ulimit -v 1000000
    head -c 300000000 /dev/zero | "$convert" 2>&1 >/dev/null
    echo "rc=${PIPESTATUS[1]}"
  ))
  check "memory limit, NUL bytes: exit 1 ($messages)" \
    [ "$messages" = "$(printf -- '-:1: line longer than 1048576 bytes\nrc=1')" ]
fi

# Standard input in a format other than text is copied to a temporary file in TMPDIR
# that has no name, then read in pieces. An endless one ends at the first write the
# file size limit refuses (100 KiB; SIGXFSZ ignored), with a message and exit 2.
mkdir spool
messages=$( (
  trap '' XFSZ
  ulimit -f 100
  TMPDIR=$PWD/spool "$convert" --from csv </dev/zero 2>&1 >/dev/null
  echo "rc=$?"
))
check "endless spreadsheet, copy too large: exit 2 and a message ($messages)" \
  [ "$messages" = "$(printf "orvane-convert: cannot read '-': no copy of it can be written \
in '%s/spool': File too large\nrc=2" "$PWD")" ]
check "endless spreadsheet, copy too large: nothing left" [ -z "$(ls -A spool)" ]
# The copy has no name while it is written, nor once the converter is killed.
mkfifo endless
TMPDIR=$PWD/spool "$convert" --from csv -o killed <endless 2>/dev/null &
reader=$!
exec 3>endless
for _ in $(seq 100); do printf 'dd,dip\n120,30\n%.0s' $(seq 1000); done >&3
check "spooling: no name in the temporary folder" [ -z "$(ls -A spool)" ]
{
  kill -KILL $reader
  wait $reader
} 2>/dev/null
exec 3>&-
check "killed while spooling: nothing left" [ -z "$(ls -A spool)" ] && [ ! -e killed.fdt ]

# A byte order mark is not part of the first line, and not written to the file.
printf '\357\273\277120 30 45 20 N\n' >bom.txt
"$convert" -o bom bom.txt
check "byte order mark: exit 0" [ $? = 0 ]
check "byte order mark: file" [ "$(cat bom.fdt)" = "$(printf ' 120 30  50 11 N \r')" ]

checks_end files
