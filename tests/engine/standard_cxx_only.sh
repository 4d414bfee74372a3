#!/usr/bin/env bash
# The engine is standard C++: the same code builds for the desktop, the converter and
# the page (WebAssembly). Files, atomic writes and system calls belong to io/. Fails
# on any #include of a POSIX, Windows, Emscripten or Qt header, or of <filesystem>,
# in ENGINE_DIR, naming the lines.
#
#   standard_cxx_only.sh ENGINE_DIR
set -euo pipefail
dir=$1
platform='unistd\.h|fcntl\.h|sys/[^>"]*|filesystem|signal\.h|dirent\.h|poll\.h|pthread\.h|termios\.h|pwd\.h|windows\.h|emscripten[^>"]*|Qt[A-Za-z]*/[^>"]*|Q[A-Za-z]+'
found=""
while IFS= read -r -d '' file; do
  hits=$(sed 's://.*$::' "$file" |
    grep -nE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($platform)[>\"]" || true)
  if [ -n "$hits" ]; then found+=$(printf '%s\n' "$hits" | sed "s|^|$file:|")$'\n'; fi
done < <(find "$dir" -name '*.cpp' -print0 -o -name '*.h' -print0)
if [ -n "$found" ]; then
  echo "standard_cxx_only: the engine includes platform headers:" >&2
  printf '%s' "$found" >&2
  exit 1
fi
echo "standard_cxx_only: no platform header in $dir"
