#!/usr/bin/env bash
# The converter's plots: --plot as SVG, PNG and PDF, one kind (--plot-kind) or all,
# --plot-method, drawn from the analysis of --analysis (--exclude, --bootstrap); the
# usage errors with their exact messages, clashes with other outputs, files replaced
# atomically, the same bytes run after run.
set -u
convert=$(realpath "$1")
. "$(dirname "$(realpath "$0")")/../shell_checks.sh"
cd "$work" || exit 2
# The width and height a PNG file's header states: "800x560".
png_size() {
  local b
  read -ra b <<<"$(od -An -tu1 -j16 -N8 "$1")"
  echo "$(((b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3]))x$(((b[4] << 24) | (b[5] << 16) | (b[6] << 8) | b[7]))"
}
is_png() { [ "$(od -An -tx1 -N8 "$1" | tr -d ' \n')" = 89504e470d0a1a0a ]; }
pdf_pages() { grep -ac '/Type */Page\b[^s]*$' "$1"; }  # one "/Type /Page" per page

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
"$convert" --analysis site.json book.txt >/dev/null 2>&1

# --plot alone: the converted lines and diagnostics as without it, no report.
"$convert" --plot all.svg book.txt >out.txt 2>err.txt
check "plot alone: exit status of the run" [ $? = 1 ]
check "plot alone: standard output unchanged" cmp -s out.txt plain.txt
check "plot alone: standard error unchanged" cmp -s err.txt plain-err.txt
check "plot alone: an SVG document" starts all.svg '<?xml'
check "plot alone: no other file" [ "$(ls | sort | tr '\n' ' ')" = "all.svg book.txt err.txt out.txt plain-err.txt plain.txt site.json " ]
# With --analysis: the report is the one written without --plot.
"$convert" --analysis both.json --plot both.svg book.txt >/dev/null 2>&1
check "with analysis: the same report" cmp -s both.json site.json
check "with analysis: the same plots" cmp -s both.svg all.svg

# Each kind: its title under the site's name and its legend.
while IFS='|' read -r kind title legend; do
  "$convert" --plot "$kind.svg" --plot-kind "$kind" book.txt >/dev/null 2>&1
  if [ $? = 1 ] && has "$kind.svg" ">book: $title<" && has "$kind.svg" "$legend" &&
    has all.svg ">book: $title<"; then
    pass=$((pass + 1))
  else
    echo "FAIL kind $kind"
    fail=$((fail + 1))
  fi
done <<'EOF'
stress|Stress axes|michael inversion, 10 faults
kinematics|P and T axes|P and T axes of 10 faults
dihedra|Right dihedra|Right dihedra of 10 faults
hoeppener|Hoeppener plot|Poles of 10 planes
misfit|Misfit|Misfit, michael
mohr|Mohr diagram|Mohr diagram, michael
EOF
# One kind draws that kind only.
check "one kind: no other title" bash -c '! grep -qF ">book: Mohr diagram<" stress.svg'
check "one kind: smaller than all" [ "$(wc -c <stress.svg)" -lt "$(wc -c <all.svg)" ]
check "stress: the bootstrap's cones" has stress.svg "95 % cones, bootstrap of"

# The same bytes run after run and however many threads convert.
"$convert" --plot again.svg book.txt >/dev/null 2>&1
check "same bytes twice" cmp -s again.svg all.svg
ORVANE_THREADS=3 "$convert" --plot threads.svg book.txt >/dev/null 2>&1
check "same bytes with three threads" cmp -s threads.svg all.svg

# --plot-method: the stress, misfit and Mohr plots show the method named.
"$convert" --plot angelier.svg --plot-method angelier book.txt >/dev/null 2>&1
check "method: stress" has angelier.svg "angelier inversion, 10 faults"
check "method: misfit" has angelier.svg "Misfit, angelier"
check "method: mohr" has angelier.svg "Mohr diagram, angelier"
check "method: michael's faintly" has angelier.svg "michael (m), iterative (i)"
"$convert" --plot michael.svg --plot-method michael book.txt >/dev/null 2>&1
check "method: michael is the default" cmp -s michael.svg all.svg

# The analysis's options change the drawing: --exclude leaves faults out, --bootstrap
# 0 draws no cones, --seed moves them.
"$convert" --plot ex.svg --plot-kind stress --exclude 3-4 book.txt >out.txt 2>/dev/null
check "exclude: converted lines unchanged" cmp -s out.txt plain.txt
check "exclude: two faults fewer" has ex.svg "michael inversion, 8 faults"
check "exclude: another drawing" bash -c '! cmp -s ex.svg stress.svg'
"$convert" --plot ex-mohr.svg --plot-kind mohr --exclude 3-4 book.txt >/dev/null 2>&1
check "exclude: fewer faults on the Mohr diagram" \
  [ "$(grep -c '<circle' ex-mohr.svg)" -lt "$(grep -c '<circle' mohr.svg)" ]
"$convert" --plot b0.svg --plot-kind stress --bootstrap 0 book.txt >/dev/null 2>&1
check "bootstrap 0: no cones" bash -c '! grep -qF "95 % cones" b0.svg'
"$convert" --plot seed.svg --plot-kind stress --seed 1 book.txt >/dev/null 2>&1
check "seed: other cones" bash -c '! cmp -s seed.svg stress.svg'

# An empty run draws its panel without a site; nothing is refused.
: | "$convert" --plot empty.svg >/dev/null 2>&1
check "empty run: exit 0" [ $? = 0 ]
check "empty run: an SVG document" has empty.svg '</svg>'

# Usage errors: exact messages, nothing read or written.
while IFS='|' read -r name tried message args; do
  read -ra argv <<<"$args"
  "$convert" "${argv[@]}" book.txt >out.txt 2>err.txt
  rc=$?
  want=$(usage "$message")
  [ "$tried" = no ] && want="orvane-convert: $message"
  if [ $rc = 64 ] && [ "$(cat err.txt)" = "$want" ] && [ ! -s out.txt ] &&
    [ ! -e p.svg ] && [ ! -e x.gif ] && [ ! -e x.fdt ]; then
    pass=$((pass + 1))
  else
    echo "FAIL $name: exit status $rc, standard error:"; cat err.txt
    fail=$((fail + 1))
  fi
done <<'EOF'
unknown kind|yes|unknown plot kind 'x': one of stress, kinematics, dihedra, hoeppener, misfit, mohr|--plot p.svg --plot-kind x
kind in capitals|yes|unknown plot kind 'Mohr': one of stress, kinematics, dihedra, hoeppener, misfit, mohr|--plot p.svg --plot-kind Mohr
unknown method|yes|unknown method 'x' for --plot-method: choose michael, angelier or iterative|--plot p.svg --plot-method x
kind without plot|yes|--plot-kind changes the plots: give --plot|--plot-kind mohr -o x
method without plot|yes|--plot-method changes the plots: give --plot|--plot-method angelier -o x
show input|yes|--show-input writes field-book lines to standard output: not with -o, --to, --stereonet, --analysis or --plot|--show-input --plot p.svg
bootstrap alone|yes|--bootstrap changes the analysis: give --analysis or --plot|--bootstrap 10 -o x
gif|no|cannot write 'x.gif': the name must end in .svg, .png or .pdf|--plot x.gif -o x
no extension|no|cannot write 'plots': the name must end in .svg, .png or .pdf|--plot plots -o x
EOF
check "no file named plots" [ ! -e plots ]

# Files: atomic like -o; one that is the input or another output is refused.
printf 'old\n' >keep.svg
"$convert" --plot keep.svg --declination 2W book.txt >/dev/null 2>&1
check "stopped run: exit 2" [ $? = 2 ]
check "stopped run: old plots kept" [ "$(cat keep.svg)" = old ]
check "stopped run: no temporary file" [ -z "$(ls | grep -F '.tmp-')" ]
"$convert" --plot missing/p.svg book.txt >out.txt 2>err.txt
check "unwritable: exit 2" [ $? = 2 ]
check "unwritable: message" grep -q "^orvane-convert: cannot write 'missing/p.svg': " err.txt
check "unwritable: nothing converted" [ ! -s out.txt ]
cp book.txt book.svg
"$convert" --plot book.svg book.svg >/dev/null 2>err.txt
check "plots are the input: 64" [ $? = 64 ]
check "plots are the input: message" [ "$(cat err.txt)" = "orvane-convert: input and output are the same file" ]
ln -s site.json link.svg
"$convert" --analysis site.json --plot link.svg book.txt >/dev/null 2>err.txt
check "plots are the analysis: 64" [ $? = 64 ]
check "plots are the analysis: message" \
  [ "$(cat err.txt)" = "orvane-convert: two outputs are the same file: 'site.json' and 'link.svg'" ]
"$convert" --stereonet net.svg --plot net.svg book.txt >/dev/null 2>err.txt
check "plots are the stereonet: message" \
  [ "$(cat err.txt)" = "orvane-convert: two outputs are the same file: 'net.svg' and 'net.svg'" ]
# A named pipe is written directly and stays a pipe.
mkfifo pipe.svg
cat pipe.svg >from-pipe.svg &
reader=$!
"$convert" --plot pipe.svg book.txt >/dev/null 2>&1
check "named pipe: exit status of the run" [ $? = 1 ]
wait "$reader"
check "named pipe: the plots" cmp -s from-pipe.svg all.svg
check "named pipe: still a pipe" [ -p pipe.svg ]

# PNG and PDF, where this build paints with Qt.
"$convert" --plot probe.png book.txt >/dev/null 2>err.txt
if [ "$(cat err.txt)" = "orvane-convert: cannot write 'probe.png': this build writes no PNG or PDF; use .svg" ]; then
  echo "plot: this build writes no PNG or PDF; their cases are skipped"
else
  check "png: written" is_png probe.png
  check "png: the grid of one site" [ "$(png_size probe.png)" = 2400x1120 ]
  for kind in stress kinematics dihedra hoeppener misfit mohr; do
    "$convert" --plot "$kind.png" --plot-kind "$kind" book.txt >/dev/null 2>&1
    check "png $kind: written" is_png "$kind.png"
    check "png $kind: one panel" [ "$(png_size "$kind.png")" = 800x560 ]
  done
  check "png: another kind, another picture" bash -c '! cmp -s stress.png mohr.png'
  "$convert" --plot ex.png --plot-kind stress --exclude 3-4 book.txt >/dev/null 2>&1
  check "png: exclude changes the picture" bash -c '! cmp -s ex.png stress.png'
  "$convert" --plot P.PNG --plot-kind misfit book.txt >/dev/null 2>&1
  check "png: upper-case extension" cmp -s P.PNG misfit.png
  # A page per site: as many pages as the analysis has sites.
  printf '# site north\n283 47 198 5 S\n29 57 108 16 D\n# site south\n72 48 35 42 N\n106 84 17 1 S\n' >sites.txt
  for input in book.txt sites.txt; do
    sites=$("$convert" --analysis - --bootstrap 0 "$input" 2>/dev/null | grep -c '^Site ')
    "$convert" --plot sites.pdf --bootstrap 0 "$input" >/dev/null 2>&1
    check "pdf $input: header" starts sites.pdf '%PDF-'
    check "pdf $input: a page per site" [ "$(pdf_pages sites.pdf)" = "$sites" ]
    "$convert" --plot sites.pdf --plot-kind dihedra --bootstrap 0 "$input" >/dev/null 2>&1
    check "pdf $input: one kind, a page per site" [ "$(pdf_pages sites.pdf)" = "$sites" ]
  done
fi

checks_end plot
