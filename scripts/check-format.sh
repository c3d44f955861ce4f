#!/usr/bin/env bash
# Fails when a C++ file of the repository differs from what clang-format
# (the repository's .clang-format) makes of it.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || {
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get install -y clang-format
}
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
