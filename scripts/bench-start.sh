#!/usr/bin/env bash
# Start-up benchmark (not a test): the configurator up to its first painted
# main window against an empty QMainWindow of the same Qt, on a virtual
# display. Runs alternate between the two so that a change in the machine's
# load hits both alike; medians of wall and CPU time (user + system).
#   scripts/bench-start.sh [BUILD_DIR] [RUNS]   (defaults: build 21)
# Build the configurator first, preferably without sanitizers:
#   cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMOR_TESTS=OFF
#   cmake --build build --target configurator
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-21}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
c++ -O2 -fPIC -std=c++17 scripts/bench_empty_window.cpp -o "$work/empty_window" \
  $(pkg-config --cflags --libs Qt6Widgets)
# The configurator keeps its data beside the program: give it a copy of its own.
cp "$build/configurator" "$work/configurator"
cat > "$work/measure.py" <<'INNER'
import os, resource, statistics, subprocess, sys, time

work, runs = sys.argv[1], int(sys.argv[2])
programs = {'configurator': os.path.join(work, 'configurator'),
            'empty QMainWindow': os.path.join(work, 'empty_window')}
env = dict(os.environ, VELMOR_QUIT_AFTER_PAINT='1')


def once(path):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run([path], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   timeout=30, check=False)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return wall * 1000, cpu * 1000


for path in programs.values():  # warm the file cache
    once(path)
times = {name: ([], []) for name in programs}
for i in range(runs):
    order = list(programs.items())
    if i % 2:
        order.reverse()
    for name, path in order:
        wall, cpu = once(path)
        times[name][0].append(wall)
        times[name][1].append(cpu)
ours, ref = times['configurator'], times['empty QMainWindow']
w = [statistics.median(x[0]) for x in (ours, ref)]
c = [statistics.median(x[1]) for x in (ours, ref)]
print('start to first paint, median of %d alternating runs each (load %.1f):' % (runs, os.getloadavg()[0]))
print('  wall: configurator %.1f ms, empty QMainWindow %.1f ms, ratio %.2f' % (w[0], w[1], w[0] / w[1]))
print('  cpu:  configurator %.1f ms, empty QMainWindow %.1f ms, ratio %.2f' % (c[0], c[1], c[0] / c[1]))
INNER
xvfb-run -a -s "-screen 0 1280x1024x24" python3 "$work/measure.py" "$work" "$runs"
