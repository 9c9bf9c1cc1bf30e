#!/usr/bin/env bash
# Formats every C++ file git tracks with the committed .clang-format (clang-format 14), or with
# --check lists the files that drift from it and fails. CI runs the check; installs
# clang-format when it is missing.
# Usage: tools/format.sh [--check]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
if ! command -v clang-format >/dev/null; then
  sudo_cmd=(); [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends clang-format
fi
mapfile -t files < <(git ls-files '*.cpp' '*.h')
case "${1:-}" in
  "") clang-format -i "${files[@]}" ;;
  --check)
    # One run over every file; its complaints name the files ("path:line:col: error: ...").
    mapfile -t drift < <(clang-format --dry-run --Werror "${files[@]}" 2>&1 >/dev/null |
      sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error:.*/\1/p' | sort -u)
    if [ ${#drift[@]} -gt 0 ]; then
      printf '%s\n' "${drift[@]}" >&2
      echo "format: ${#drift[@]} of ${#files[@]} files drift from .clang-format (run tools/format.sh)" >&2
      exit 1
    fi
    echo "format: ${#files[@]} files follow .clang-format" ;;
  *) echo "Usage: $0 [--check]" >&2; exit 2 ;;
esac
