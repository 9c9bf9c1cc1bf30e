#!/usr/bin/env bash
# Builds and runs every test, warnings as errors. --sanitize builds a separate tree with Clang
# under AddressSanitizer and UndefinedBehaviorSanitizer and fails on any report. --clang-release
# builds a separate optimised tree with Clang (the game and its tests, no benchmarks).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build="$here/build"; extra=(); configure=1
case "${1:-}" in
  --sanitize)
    # Clang, with the fuzz targets' coverage: tools/fuzz.sh then reuses this tree.
    build="$here/build-asan"
    "$here/tools/sanitize-tree.sh" "$build"; configure=0
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
    export LSAN_OPTIONS="suppressions=$here/tools/lsan.supp:print_suppressions=0" ;;
  --clang-release)
    build="$here/build-clang-release"
    export CXX=clang++; extra=(-DCMAKE_BUILD_TYPE=Release -DKORDAN_BENCH=OFF) ;;
  "") ;;
  *) echo "Usage: $0 [--sanitize | --clang-release]" >&2; exit 2 ;;
esac
[ $configure = 0 ] || "$here/tools/setup.sh" "$build" -DKORDAN_WERROR=ON "${extra[@]}"
jobs=$(nproc 2>/dev/null || echo 2)
ctest --test-dir "$build" --output-on-failure -j "$jobs"
