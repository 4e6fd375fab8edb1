#!/usr/bin/env bash
# Runs every fuzz target of a sanitizer tree for a while, a few at once at low priority.
# Usage: fuzz/campaign.sh BUILD_DIR WORK_DIR [SECONDS [PARALLEL [TARGET...]]]
# Each target gets WORK_DIR/<name>/ with its new inputs (corpus/), findings (artifacts/) and
# its log; the checked-in corpus is only read.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
work=$2
seconds=${3:-900}
parallel=${4:-6}
shift $(( $# < 4 ? $# : 4 ))
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for exe in "$build"/fuzz/fuzz_*; do [ -x "$exe" ] && targets+=("${exe##*/fuzz_}"); done
fi
mkdir -p "$work"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
run_one() {
  local name=$1 dir="$work/$1"
  mkdir -p "$dir/corpus" "$dir/artifacts"
  # fork mode keeps fuzzing after a finding, so one run reports all of them
  (cd "$dir" && nice -n 10 "$build/fuzz/fuzz_$name" -fork=1 -ignore_crashes=1 -ignore_ooms=1 -ignore_timeouts=1 \
     -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
     -artifact_prefix="$dir/artifacts/" "$dir/corpus" "$root/fuzz/corpus/$name" >"$dir/log" 2>&1) || true
  echo "$name: $(grep "^#[0-9]*:" "$dir/log" | tail -1) findings: $(ls "$dir/artifacts" | wc -l)"
}
export -f run_one
export build work seconds root
printf '%s\n' "${targets[@]}" | xargs -P "$parallel" -I{} bash -c 'run_one {}'
