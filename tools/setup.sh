#!/usr/bin/env bash
# Installs the Debian packages the build needs (only the missing ones), as root or through
# sudo, then configures and builds into the given build directory.
# Usage: [CXX=clang++] tools/setup.sh BUILD_DIR [extra cmake args...]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?build dir}; shift || true

packages=(g++ cmake make pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  libsdl2-mixer-dev fonts-dejavu-core libbox2d-dev libsqlite3-dev nlohmann-json3-dev
  libspdlog-dev libfmt-dev libhowardhinnant-date-dev libboost-dev libgtest-dev
  libgmock-dev libbenchmark-dev python3)
# CXX=clang++ (read by cmake when it first configures a tree) needs Clang as well.
case "${CXX:-}" in *clang++*) packages+=(clang) ;; esac
# The fuzz targets (tools/fuzz.sh) need clang and its libFuzzer runtime.
if [ "${KORDAN_SETUP_FUZZ:-0}" = 1 ]; then packages+=(clang libclang-rt-14-dev); fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; exit 1; }
    sudo_cmd=(sudo)
  fi
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc 2>/dev/null || echo 2)
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
elif [ $# -gt 0 ]; then
  # An existing tree takes the options asked now (say -DKORDAN_WERROR=ON) and keeps the rest.
  cmake "$build" "$@" >/dev/null
fi
cmake --build "$build" -j "$jobs"
