#!/usr/bin/env bash
# Builds the release configuration (optimised, warnings as errors, no
# sanitizers, no debug information) and runs every test in it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DVELMOR_WERROR=ON -DVELMOR_TESTS=ON
cmake --build build-release
cd build-release
ctest --output-on-failure -j "$(nproc)"
