#!/usr/bin/env bash
# The whole program end to end on the real X platform. Usage: tests/e2e/xcb_end_to_end.sh BUILD_DIR
#
# Makes a run folder with a home and a program directory of its own, runs the driver
# (BUILD_DIR/tests/test_e2e_xcb) under a virtual X server twice - the first run goes through the
# menus and dialogs and leaves its settings, the second starts again and finds them - and checks
# the files the runs wrote. Skipped, with a message, only where no X server can start.
# The run's folder is removed after a pass (kept with ZELTO_E2E_KEEP=1) and kept after a failure;
# its out/ folder holds the screenshots each step checked.
set -uo pipefail
build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
driver=$build/tests/test_e2e_xcb
screen='-screen 0 1024x768x24'
if [ ! -x "$driver" ]; then
  echo "xcb end to end: the driver $driver is missing (build the tree first)"; exit 1
fi
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xcb end to end: SKIPPED - no X server can start here: xvfb-run is missing (scripts/setup installs xvfb)"
  exit 0
fi
if ! xvfb-run -a -s "$screen" true >/dev/null 2>&1; then
  echo "xcb end to end: SKIPPED - no X server can start here: xvfb-run could not start Xvfb"
  exit 0
fi
for tool in pdftotext; do
  command -v $tool >/dev/null 2>&1 || { echo "xcb end to end: $tool is missing (scripts/setup installs it)"; exit 1; }
done

started=$(date +%s%N)
run=$(mktemp -d "${TMPDIR:-/tmp}/zelto-e2e.XXXXXX")
mkdir -p "$run/home" "$run/program" "$run/out" "$run/tmp" "$run/runtime"
chmod 700 "$run/runtime"
export ZELTO_E2E_DIR=$run HOME=$run/home TMPDIR=$run/tmp XDG_RUNTIME_DIR=$run/runtime \
  XDG_CONFIG_HOME=$run/home/.config XDG_CACHE_HOME=$run/home/.cache XDG_DATA_HOME=$run/home/.local/share \
  QT_QPA_PLATFORM=xcb
status=0
fail() { echo "xcb end to end: $*"; status=1; }

run_driver() {
  echo "== $1"
  # A run that hangs (a dialog nobody answers) ends after two minutes.
  timeout -k 5 120 xvfb-run -a -s "$screen" "$driver" --gtest_filter="XcbEndToEnd.$1" --gtest_color=no || fail "$1 failed"
}

run_driver FirstRun
data=$run/home/data
ini=$run/program/KX6604B.INI

# What the first run left on disk, read apart from the program.
text=$(pdftotext "$run/out/trace.pdf" - 2>/dev/null) || fail "trace.pdf is not a PDF file"
for want in "File Name : $data/SAVED.SOR" "span 7 searched" "<< Marker Information >>" "<< Event List >>"; do
  grep -qF -- "$want" <<<"$text" || fail "trace.pdf lacks \"$want\""
done
# A version-1 SOR file opens with its map block: version 100, then the names of its blocks.
[ "$(od -An -tu2 -N2 "$data/SAVED.SOR" 2>/dev/null | tr -d ' ')" = 100 ] || fail "SAVED.SOR is not a version-1 SOR file"
head -c 200 "$data/SAVED.SOR" | grep -qa GenParams || fail "SAVED.SOR has no GenParams block in its map"
grep -q "span 7 searched" "$data/SAVED.VTD" 2>/dev/null || fail "SAVED.VTD does not hold the label"
[ -f "$ini" ] || fail "the program's INI file was not written at exit"
for want in "DataDirectory=$data" "FileType=*." "Waveform1=Dark Magenta" "MainWindow=0,0,1000,740,Normal"; do
  grep -qxF -- "$want" <(tr -d '\r' <"$ini") || fail "the INI file lacks the line $want"
done
grep -qx "Splice1Require=0.25" <(tr -d '\r' <"$run/program/REPORT.INI" 2>/dev/null) ||
  fail "REPORT.INI lacks the limit set in the total table"
cp "$ini" "$run/out/after-first.INI" 2>/dev/null

# The report: its printed table and its CSV (CR LF lines, one row per core, the master's distances).
text=$(pdftotext "$run/out/table.pdf" - 2>/dev/null) || fail "table.pdf is not a PDF file"
for want in "Cable 4 acceptance" "Limits" "Connection Loss(dB)"; do
  grep -qF -- "$want" <<<"$text" || fail "table.pdf lacks \"$want\""
done
csv=$run/out/table.csv
[ "$(grep -c $'\r$' "$csv" 2>/dev/null)" = "$(wc -l <"$csv" 2>/dev/null)" ] || fail "table.csv has lines without CR LF"
[ "$(grep -cE '^[1-4],,,0\.[0-9]{3},0\.[0-9]{3},0\.[0-9]{3},'$'\r''$' "$csv" 2>/dev/null)" = 4 ] ||
  fail "table.csv does not hold a row of three losses for each of the four cores"
grep -qF ',"Distance",,3.038,6.077,9.622,14.179' "$csv" 2>/dev/null || fail "table.csv lacks the master's distances"

run_driver SecondRun
ls "$run/program" | grep -v -e '^KX6604B.INI$' -e '^REPORT.INI$' | sed 's/^/left in the program directory: /' | grep . && fail "files left beside the INI files"

elapsed=$(( ($(date +%s%N) - started) / 1000000000 ))
if ((status)); then
  echo "xcb end to end: FAILED after ${elapsed}s; the run's folder is kept: $run"
else
  echo "xcb end to end: passed in ${elapsed}s"
  [ -n "${ZELTO_E2E_KEEP:-}" ] || rm -rf "$run"
fi
exit $status
