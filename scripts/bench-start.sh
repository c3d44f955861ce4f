#!/usr/bin/env bash
# Start-up benchmark (not a test): the configurator up to the moment its
# first painted main window reached the screen, against a main window of the
# same Qt and size that shows one line of text (so both pay Qt's font set-up),
# on a virtual display. Each program reports, under VELMOR_QUIT_AFTER_PAINT,
# the monotonic clock and its own CPU time (user + system) at its first paint;
# wall time counts from just before the program is started. Quitting and
# exiting, common to both, are left out. Runs alternate between the two so
# that a change in the machine's load hits both alike; medians, with the load.
#   scripts/bench-start.sh [BUILD_DIR] [RUNS]   (defaults: build 21, at least 15)
# Build the configurator first, preferably without sanitizers:
#   cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMOR_TESTS=OFF
#   cmake --build build --target configurator
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-21}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
c++ -O2 -fPIC -std=c++17 scripts/bench_text_window.cpp -o "$work/text_window" \
  $(pkg-config --cflags --libs Qt6Widgets)
# The configurator keeps its data beside the program: give it a copy of its own.
cp "$build/configurator" "$work/configurator"
cat > "$work/measure.py" <<'INNER'
import os, re, statistics, subprocess, sys, time

work, runs = sys.argv[1], max(15, int(sys.argv[2]))
env = dict(os.environ, VELMOR_QUIT_AFTER_PAINT='1')
REPORT = re.compile(r'first-paint monotonic_ns=(\d+) cpu_ns=(\d+)(?: size=(\d+)x(\d+))?')


def once(command):
    start = time.monotonic_ns()
    done = subprocess.run(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                          timeout=30, check=False, text=True)
    match = REPORT.search(done.stdout)
    if not match:
        raise SystemExit('%s did not report its first paint' % command[0])
    wall = (int(match.group(1)) - start) / 1e6
    cpu = int(match.group(2)) / 1e6
    return wall, cpu, match


ours = [os.path.join(work, 'configurator')]
# The reference gets the configurator's window size.
_, _, first = once(ours)
reference = [os.path.join(work, 'text_window'), first.group(3), first.group(4)]
programs = {'configurator': ours, 'text window': reference}
for command in programs.values():  # warm the file cache
    once(command)
times = {name: ([], []) for name in programs}
for i in range(runs):
    order = list(programs.items())
    if i % 2:
        order.reverse()
    for name, command in order:
        wall, cpu, _ = once(command)
        times[name][0].append(wall)
        times[name][1].append(cpu)
mine, ref = times['configurator'], times['text window']
w = [statistics.median(x[0]) for x in (mine, ref)]
c = [statistics.median(x[1]) for x in (mine, ref)]
print('start to first paint on screen, %sx%s window, median of %d alternating runs each '
      '(load %.1f):' % (first.group(3), first.group(4), runs, os.getloadavg()[0]))
print('  wall: configurator %.1f ms, text window %.1f ms, ratio %.2f' % (w[0], w[1], w[0] / w[1]))
print('  cpu:  configurator %.1f ms, text window %.1f ms, ratio %.2f' % (c[0], c[1], c[0] / c[1]))
INNER
xvfb-run -a -s "-screen 0 1280x1024x24" python3 "$work/measure.py" "$work" "$runs"
