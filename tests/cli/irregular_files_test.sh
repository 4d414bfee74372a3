#!/usr/bin/env bash
# What is not a regular file: a named pipe, a device or a folder given where the
# converter reads a file (the settings, the ".set" beside an SG2PS file, the input)
# is refused at once with a message, and a settings file over 1 MiB is refused
# unread. The input itself is streamed: a named pipe with a writer is converted.
# Every run has a time limit, so that one that waits fails instead of hanging.
set -u
convert=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
pass=0
fail=0

printf '120 30 45 20 N\n' >book.txt
printf 'DATATYPE\tDIP_DIR\tDIP\tL_DIP_DIR\tL_DIP\tSENSE\nSTRIAE\t120\t30\t110\t28\tNORMAL\n' >site.rgf
mkfifo pipe.ini site.set
mkdir folder
truncate -s $((1024 * 1024 + 1)) large.ini
truncate -s $((1024 * 1024)) limit.ini

# name, exit status, standard error, then the converter's arguments
refused() {
  local name=$1 want_rc=$2 want_err=$3
  shift 3
  timeout 10 "$convert" "$@" >out.txt 2>err.txt </dev/null
  local rc=$?
  if [ "$rc" = "$want_rc" ] && [ "$(cat err.txt)" = "$want_err" ]; then
    pass=$((pass + 1))
  else
    echo "FAIL $name: exit $rc (want $want_rc), standard error:"
    cat err.txt
    fail=$((fail + 1))
  fi
}

pipe="a named pipe, not a regular file"
device="a device, not a regular file"
refused "settings: named pipe" 2 "orvane-convert: cannot read 'pipe.ini': $pipe" \
  --settings pipe.ini book.txt
refused "settings: device" 2 "orvane-convert: cannot read '/dev/zero': $device" \
  --settings /dev/zero book.txt
refused "settings: folder" 2 "orvane-convert: cannot read 'folder': Is a directory" \
  --settings folder book.txt
refused "settings: over 1 MiB" 2 \
  "orvane-convert: cannot read 'large.ini': larger than 1 MiB, too large for a settings file" \
  --settings large.ini book.txt
refused "settings: 1 MiB is read" 0 "" --settings limit.ini book.txt
refused "set beside rgf: named pipe" 2 "orvane-convert: cannot read 'site.set': $pipe" site.rgf
rm site.set
mkdir site.set
refused "set beside rgf: folder" 2 "orvane-convert: cannot read 'site.set': Is a directory" site.rgf
rmdir site.set
refused "set beside rgf: none" 0 "" site.rgf
refused "input: device" 2 "orvane-convert: cannot read '/dev/zero': $device" /dev/zero
refused "input: folder" 2 "orvane-convert: cannot read 'folder': Is a directory" folder

# A named pipe as input is read as it comes, as standard input is.
mkfifo book.pipe
(cat book.txt >book.pipe &)
refused "input: named pipe with a writer" 0 "" book.pipe
if [ "$(cat out.txt)" = " 120 30  50 11 N " ]; then
  pass=$((pass + 1))
else
  echo "FAIL input: named pipe with a writer: output $(cat out.txt)"
  fail=$((fail + 1))
fi

echo "irregular files: $pass passed, $fail failed"
[ $fail = 0 ]
