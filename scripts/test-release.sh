#!/usr/bin/env bash
# Builds the release configuration (optimised, warnings as errors, no
# sanitizers; line tables only as debug information, which keeps the build
# fast) and runs every test in it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DVELMOR_WERROR=ON -DVELMOR_TESTS=ON
cmake --build build-release
cd build-release
ctest --output-on-failure -j "$(nproc)"
