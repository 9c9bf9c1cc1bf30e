#!/usr/bin/env bash
# Builds and runs every test. --sanitize builds a separate tree under AddressSanitizer and
# UndefinedBehaviorSanitizer and fails on any report.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build="$here/build"; extra=()
if [ "${1:-}" = "--sanitize" ]; then
  build="$here/build-asan"; extra=(-DKORDAN_SANITIZE=ON)
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  export LSAN_OPTIONS="suppressions=$here/tools/lsan.supp:print_suppressions=0"
fi
"$here/tools/setup.sh" "$build" "${extra[@]}"
jobs=$(nproc 2>/dev/null || echo 2)
ctest --test-dir "$build" --output-on-failure -j "$jobs"
