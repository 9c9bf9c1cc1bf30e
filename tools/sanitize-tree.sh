#!/usr/bin/env bash
# Configures and builds the sanitized tree that `./test.sh --sanitize` and tools/fuzz.sh share:
# Clang under ASan and UBSan, warnings as errors, the game, its tests and the libFuzzer targets
# (their coverage instrumentation costs the tests little, and CI compiles the libraries once).
# Usage: tools/sanitize-tree.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?build dir}
# A tree configured earlier with GCC (before the two shared one) cannot switch compilers.
if [ -f "$build/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang' "$build/CMakeCache.txt"; then
  echo "sanitize: $build was configured with another compiler; configuring it anew with clang"
  rm -rf "$build"
fi
CXX=clang++ KORDAN_SETUP_FUZZ=1 "$here/tools/setup.sh" "$build" -DKORDAN_WERROR=ON -DKORDAN_SANITIZE=ON -DKORDAN_FUZZ=ON
