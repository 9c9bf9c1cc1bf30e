#!/usr/bin/env bash
# Plays Kordan: installs what is missing, builds, starts the game in a window (headless when
# there is no display). Extra arguments go to the game, e.g. ./run.sh --lang ru
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/tools/setup.sh" "$here/build" >&2
args=("$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  case " ${args[*]:-} " in *" --headless "*) ;; *)
    echo "No display found: playing headless." >&2
    args+=(--headless) ;;
  esac
fi
exec "$here/build/app/kordan" "${args[@]}"
