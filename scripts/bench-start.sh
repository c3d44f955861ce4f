#!/usr/bin/env bash
# Start-up benchmark (not a test): the configurator up to its first painted
# main window against an empty QMainWindow of the same Qt, side by side,
# median of N runs each, on a virtual display.
#   scripts/bench-start.sh [BUILD_DIR] [RUNS]   (defaults: build 15)
# Build the configurator first, preferably without sanitizers:
#   cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMOR_TESTS=OFF
#   cmake --build build --target configurator
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-15}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
c++ -O2 -fPIC -std=c++17 scripts/bench_empty_window.cpp -o "$work/empty_window" \
  $(pkg-config --cflags --libs Qt6Widgets)
# The configurator keeps its data beside the program: give it a copy of its own.
cp "$build/configurator" "$work/configurator"
cat > "$work/measure.sh" <<'INNER'
median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
time_runs() {
  for i in $(seq 1 "$runs"); do
    start=$(date +%s%N)
    VELMOR_QUIT_AFTER_PAINT=1 timeout 30 "$@" >/dev/null 2>&1
    echo $(( ($(date +%s%N) - start) / 1000 ))
  done | median
}
"$work/empty_window" >/dev/null 2>&1 || true # warm the file cache
VELMOR_QUIT_AFTER_PAINT=1 "$work/configurator" >/dev/null 2>&1 || true
ours=$(time_runs "$work/configurator")
ref=$(time_runs "$work/empty_window")
awk -v o="$ours" -v r="$ref" -v n="$runs" 'BEGIN {
  printf "start to first paint, median of %d runs: configurator %.1f ms, empty QMainWindow %.1f ms, ratio %.2f\n",
         n, o / 1000, r / 1000, o / r }'
INNER
export work runs
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/measure.sh"
