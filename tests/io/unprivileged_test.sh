#!/usr/bin/env bash
# The settings file's tests on permissions need a user that permissions bind: root
# reads unreadable files and writes into read-only folders, so under root (as in
# CI) they run again as the unprivileged user "nobody". Each must run, not skip.
#   unprivileged_test.sh IO_TESTS
set -u
tests=$(realpath "$1")
filter='IniFileOnDisk.*'
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run=("$tests")
user=$(id -un)
if [ "$(id -u)" = 0 ]; then
  user=nobody
  if ! id "$user" >/dev/null 2>&1; then
    echo "FAIL no user '$user' to run the tests as"
    exit 1
  fi
  # A copy that the user can run wherever the build tree lies (/root is closed to it).
  chmod 755 "$work"
  cp "$tests" "$work/io_tests"
  chmod 755 "$work/io_tests"
  run=(setpriv --reuid="$(id -u "$user")" --regid="$(id -g "$user")" --clear-groups
    "$work/io_tests")
fi
(cd / && TMPDIR=/tmp "${run[@]}" --gtest_filter="$filter") >"$work/log" 2>&1
rc=$?
fail=0
[ $rc = 0 ] || { echo "FAIL exit status $rc"; fail=1; }
grep -q '^\[  PASSED  \] [1-9]' "$work/log" || { echo "FAIL no test passed"; fail=1; }
if grep -q '^\[  SKIPPED \]' "$work/log"; then
  echo "FAIL tests skipped:"
  grep '^\[  SKIPPED \]' "$work/log"
  fail=1
fi
[ $fail = 0 ] || cat "$work/log"
[ $fail = 0 ] && echo "unprivileged: $(grep -c '^\[       OK \]' "$work/log") tests passed as $user, none skipped"
[ $fail = 0 ]
