#!/usr/bin/env bash
# Builds Kordan for the browser (WebAssembly through Debian's emscripten).
#
#   tools/web/build.sh            the libraries (once, cached) and the game
#   tools/web/build.sh --tests    the same, plus the test suite for node (build-web/tests)
#
# Every library is built from the Debian source package of the version the desktop build
# links, so both builds run the same physics and storage code; the built libraries go into
# build-web/prefix and are reused while their stamp is there. Output: build-web/kordan.html,
# kordan.js, kordan.wasm and kordan.data (the packed assets). Serve build-web/ over http.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
OUT="${KORDAN_WEB_OUT:-$ROOT/build-web}"
PREFIX="$OUT/prefix"
SOURCES="$OUT/sources"
WORK="$OUT/deps"
JOBS="${JOBS:-6}"
WITH_TESTS=0
for a in "$@"; do
    case "$a" in
        --tests) WITH_TESTS=1 ;;
        *) echo "usage: tools/web/build.sh [--tests]" >&2; exit 2 ;;
    esac
done

log() { printf '\n== %s\n' "$*"; }

# --- toolchain -------------------------------------------------------------------------------
apt_install() {
    local missing=()
    for p in "$@"; do dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p"); done
    [ ${#missing[@]} -eq 0 ] && return 0
    log "installing ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}
# dpkg-dev unpacks source packages; tcl makes SQLite's single-file source; the -dev packages
# are what the desktop build links and tell which source versions to fetch.
apt_install emscripten dpkg-dev tcl cmake make pkg-config \
    libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libbox2d-dev libsqlite3-dev \
    libfmt-dev libspdlog-dev nlohmann-json3-dev libhowardhinnant-date-dev libboost1.74-dev

# Debian's node does not look where Debian puts emscripten's JavaScript dependencies, and
# emscripten 3.1.6's output breaks on node's own fetch (configure checks run it under node).
export NODE_PATH=/usr/share/nodejs
export NODE_OPTIONS=--no-experimental-fetch
export EM_PKG_CONFIG_PATH="$PREFIX/lib/pkgconfig"
export PKG_CONFIG_PATH="$PREFIX/lib/pkgconfig"
export PKG_CONFIG_LIBDIR="$PREFIX/lib/pkgconfig"
mkdir -p "$PREFIX/include" "$PREFIX/lib/pkgconfig" "$SOURCES" "$WORK"

# --- Debian sources --------------------------------------------------------------------------
# A deb-src entry beside each deb entry of the system's sources (same mirror and suites).
ensure_deb_src() {
    if grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then return 0; fi
    local f=/etc/apt/sources.list.d/debian.sources
    [ -f "$f" ] || { echo "build.sh: no $f to take the mirror from; add a deb-src entry by hand" >&2; exit 1; }
    log "adding deb-src entries for the mirrors in $f"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo=sudo
    sed 's/^Types: deb$/Types: deb-src/' "$f" | $sudo tee /etc/apt/sources.list.d/kordan-deb-src.sources >/dev/null
    $sudo apt-get update -qq
}

# Fetches and unpacks the source package that built the desktop's binary package $1, at the
# installed version; prints the unpacked directory. Some security-suite source files are
# listed but absent from the mirror: then the newest other version with the same upstream
# release is taken.
fetch_source() {
    local bin="$1" src ver
    src=$(dpkg-query -W -f='${source:Package}' "$bin")
    ver=$(dpkg-query -W -f='${source:Version}' "$bin")
    local upstream="${ver#*:}"
    upstream="${upstream%-*}"
    local dir
    dir=$(find "$SOURCES" -maxdepth 1 -type d -name "${src}-${upstream%%+*}*" -print -quit)
    if [ -n "$dir" ]; then echo "$dir"; return 0; fi
    ensure_deb_src >&2
    local tried=()
    for v in "$ver" $(apt-cache showsrc "$src" | sed -n 's/^Version: //p' | sort -urV); do
        case " ${tried[*]:-} " in *" $v "*) continue ;; esac
        tried+=("$v")
        local vu="${v#*:}"
        [ "${vu%-*}" = "$upstream" ] || continue
        if (cd "$SOURCES" && apt-get source -qq "$src=$v" >&2); then
            [ "$v" = "$ver" ] || echo "build.sh: $src $ver is not on the mirror; took $v (same upstream release)" >&2
            find "$SOURCES" -maxdepth 1 -type d -name "${src}-${upstream%%+*}*" -print -quit
            return 0
        fi
    done
    echo "build.sh: no source of $src $upstream could be fetched" >&2
    exit 1
}

# Header-only libraries: the desktop's own -dev package, unpacked into the prefix.
unpack_headers() {
    local pkg="$1" stamp="$PREFIX/.stamp-$1"
    [ -f "$stamp" ] && return 0
    log "headers of $pkg"
    local tmp="$WORK/$pkg-deb"
    rm -rf "$tmp" && mkdir -p "$tmp"
    (cd "$tmp" && apt-get download -qq "$pkg=$(dpkg-query -W -f='${Version}' "$pkg")")
    dpkg -x "$tmp"/*.deb "$tmp/root"
    cp -a "$tmp/root/usr/include/." "$PREFIX/include/"
    # Their CMake package files locate the headers relative to themselves.
    if [ -d "$tmp/root/usr/share/cmake" ]; then mkdir -p "$PREFIX/share" && cp -a "$tmp/root/usr/share/cmake" "$PREFIX/share/"; fi
    touch "$stamp"
}

EMFLAGS="-O2"
cmake_dep() {  # name binpkg [cmake options...]
    local name="$1" bin="$2"
    shift 2
    local stamp="$PREFIX/.stamp-$name"
    [ -f "$stamp" ] && return 0
    local src
    src=$(fetch_source "$bin")
    log "$name from $(basename "$src")"
    rm -rf "$WORK/$name"
    emcmake cmake -S "$src" -B "$WORK/$name" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
        -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF \
        -DCMAKE_C_FLAGS_RELEASE="$EMFLAGS" -DCMAKE_CXX_FLAGS_RELEASE="$EMFLAGS" "$@" >"$WORK/$name.log" 2>&1 ||
        { tail -30 "$WORK/$name.log"; exit 1; }
    cmake --build "$WORK/$name" -j"$JOBS" >>"$WORK/$name.log" 2>&1 || { tail -40 "$WORK/$name.log"; exit 1; }
    cmake --install "$WORK/$name" >>"$WORK/$name.log" 2>&1 || { tail -20 "$WORK/$name.log"; exit 1; }
    touch "$stamp"
}

autotools_dep() {  # name binpkg [configure options...]
    local name="$1" bin="$2"
    shift 2
    local stamp="$PREFIX/.stamp-$name"
    [ -f "$stamp" ] && return 0
    local src
    src=$(fetch_source "$bin")
    log "$name from $(basename "$src")"
    rm -rf "$WORK/$name" && cp -a "$src" "$WORK/$name"
    (
        cd "$WORK/$name"
        CFLAGS="$EMFLAGS" emconfigure ./configure --prefix="$PREFIX" "$@" >"../$name.log" 2>&1 &&
            emmake make -j"$JOBS" >>"../$name.log" 2>&1 && emmake make install >>"../$name.log" 2>&1
    ) || { tail -40 "$WORK/$name.log"; exit 1; }
    touch "$stamp"
}

# Static SDL companions install no pkg-config file; the game's CMake looks them up that way.
write_pc() {  # name version requires libs
    cat >"$PREFIX/lib/pkgconfig/$1.pc" <<EOF
prefix=$PREFIX
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: $1
Description: $1 (static, WebAssembly)
Version: $2
Requires: $3
Libs: -L\${libdir} $4
Cflags: -I\${includedir}/SDL2
EOF
}

sqlite_dep() {
    local stamp="$PREFIX/.stamp-sqlite3"
    [ -f "$stamp" ] && return 0
    local src
    src=$(fetch_source libsqlite3-dev)
    log "sqlite3 from $(basename "$src")"
    # Debian ships SQLite's source tree; its one-file form is made on the host first.
    rm -rf "$WORK/sqlite3" && mkdir -p "$WORK/sqlite3"
    (
        cd "$WORK/sqlite3"
        "$src/configure" >../sqlite3.log 2>&1 && make sqlite3.c >>../sqlite3.log 2>&1 &&
            emcc $EMFLAGS -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c sqlite3.c -o sqlite3.o &&
            emar rcs libsqlite3.a sqlite3.o
    ) || { tail -30 "$WORK/sqlite3.log"; exit 1; }
    cp "$WORK/sqlite3/libsqlite3.a" "$PREFIX/lib/"
    cp "$WORK/sqlite3/sqlite3.h" "$src/src/sqlite3ext.h" "$PREFIX/include/" 2>/dev/null ||
        cp "$WORK/sqlite3/sqlite3.h" "$PREFIX/include/"
    touch "$stamp"
}

build_deps() {
    autotools_dep zlib zlib1g-dev --static
    cmake_dep libpng libpng-dev -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON
    cmake_dep freetype libfreetype-dev -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
        -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON
    autotools_dep libogg libogg-dev --disable-shared --enable-static
    autotools_dep libvorbis libvorbis-dev --disable-shared --enable-static --disable-oggtest --disable-docs \
        --disable-examples --with-ogg="$PREFIX"
    cmake_dep sdl2 libsdl2-dev -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
    cmake_dep sdl2_image libsdl2-image-dev -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
        -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF \
        -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_QOI=OFF
    write_pc SDL2_image 2.6.3 sdl2 "-lSDL2_image -lpng16 -lz"
    cmake_dep sdl2_ttf libsdl2-ttf-dev -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
    write_pc SDL2_ttf 2.20.1 sdl2 "-lSDL2_ttf -lfreetype"
    cmake_dep sdl2_mixer libsdl2-mixer-dev -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
        -DSDL2MIXER_WAVE=ON -DSDL2MIXER_VORBIS=VORBISFILE -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF \
        -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF
    write_pc SDL2_mixer 2.6.2 sdl2 "-lSDL2_mixer -lvorbisfile -lvorbis -logg"
    cmake_dep box2d libbox2d-dev -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
    sqlite_dep
    cmake_dep fmt libfmt-dev -DFMT_TEST=OFF -DFMT_DOC=OFF
    cmake_dep spdlog libspdlog-dev -DSPDLOG_FMT_EXTERNAL=ON -DSPDLOG_BUILD_EXAMPLE=OFF -DSPDLOG_BUILD_TESTS=OFF \
        -DSPDLOG_BUILD_SHARED=OFF
    unpack_headers nlohmann-json3-dev
    unpack_headers libhowardhinnant-date-dev
    unpack_headers libboost1.74-dev
    if [ "$WITH_TESTS" = 1 ]; then
        cmake_dep googletest libgtest-dev -Dgtest_disable_pthreads=ON -DBUILD_GMOCK=ON
    fi
}

game_cmake() {  # build-dir [cmake options...]
    local dir="$1"
    shift
    emcmake cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$PREFIX" \
        -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DBoost_INCLUDE_DIR="$PREFIX/include" -DKORDAN_BENCH=OFF "$@" >"$dir.log" 2>&1 ||
        { tail -30 "$dir.log"; exit 1; }
}

build_game() {
    log "the game"
    mkdir -p "$OUT/game"
    game_cmake "$OUT/game" -DKORDAN_TESTS=OFF -DKORDAN_WEB_TARGET=browser
    cmake --build "$OUT/game" -j"$JOBS" --target kordan
    cp "$OUT/game/app/kordan.js" "$OUT/game/app/kordan.wasm" "$OUT/game/app/kordan.data" "$OUT/"
    cp "$ROOT/tools/web/kordan.html" "$OUT/"
    # The sizes a player downloads (servers send them compressed).
    for f in kordan.html kordan.js kordan.wasm kordan.data; do
        printf '%-12s %9d bytes, %9d gzip -9\n' "$f" "$(stat -c %s "$OUT/$f")" "$(gzip -9c "$OUT/$f" | wc -c)"
    done
}

# The test suite compiled the same way, run under node with the host's files (NODERAWFS).
build_tests() {
    log "the tests (node)"
    mkdir -p "$OUT/tests"
    # emcmake's emulator line asks node for a flag node 20 no longer knows.
    game_cmake "$OUT/tests" -DKORDAN_TESTS=ON -DKORDAN_WEB_TARGET=node -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)"
    cmake --build "$OUT/tests" -j"$JOBS" --target kordan_tests
    echo "run: NODE_OPTIONS=--no-experimental-fetch node $OUT/tests/tests/kordan_tests.js"
}

build_deps
echo "libraries ready in $PREFIX"
build_game
[ "$WITH_TESTS" = 1 ] && build_tests
echo "done: serve $OUT over http and open kordan.html"
