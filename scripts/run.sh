#!/usr/bin/env bash
# Installs the dependencies, builds and starts the configurator.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMOR_TESTS=OFF \
      -DProductType="${PRODUCT_TYPE:-222}"
cmake --build build
exec build/configurator "$@"
