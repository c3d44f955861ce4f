#!/usr/bin/env bash
# Runs scripts/bench-updater.py on a virtual display.
#   scripts/bench-updater.sh bench [--runs 5] [--size-mb 100] [--binary build-x/device_updater]
#   scripts/bench-updater.sh demo  [--out /work/screens]
# Build the program first, preferably without sanitizers for the numbers:
#   cmake -S . -B build-updater-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMOR_TESTS=OFF
#   cmake --build build-updater-rel --target device_updater
set -euo pipefail
cd "$(dirname "$0")/.."
exec xvfb-run -a -s "-screen 0 1280x1024x24" python3 scripts/bench-updater.py "$@"
