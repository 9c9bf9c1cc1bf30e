#!/usr/bin/env bash
# The browser build's checks: the test suite under node (with the wasm physics' own golden
# hash) and the game played in headless chromium (tools/web/browser_test.mjs). Runs only
# where emscripten, chromium and the built web libraries (tools/web/build.sh) already are;
# says it was skipped otherwise, at once, installing and building nothing of the toolchain.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
OUT="${KORDAN_WEB_OUT:-$ROOT/build-web}"

skip() {
    echo "web checks skipped: $*"
    exit 0
}
command -v emcc >/dev/null || skip "no emscripten (apt-get install emscripten)"
command -v chromium >/dev/null || skip "no chromium (apt-get install chromium)"
ls "$OUT"/prefix/.stamp-sdl2 "$OUT"/prefix/.stamp-googletest >/dev/null 2>&1 ||
    skip "the web libraries are not built (tools/web/build.sh --tests)"

# The game and the tests, built on the cached libraries.
"$ROOT/tools/web/build.sh" --tests

echo "== the test suite under node"
# Left out, as they test the desktop's platform: the cases that start the game binary
# (MainTest, AutoplayTest, TournamentTest) or fork (the killed writer), the ones that open a
# sound device (node has none), and the desktop platform's languages from LANG (the
# browser's come from navigator.languages: WebPlatformTest).
desktop_only="MainTest.*:AutoplayTest.*:TournamentTest.*:PrefsTest.KilledWriter*:AudioDeviceTest.*:AudioSourceTest.*"
desktop_only+=":AudioClipTest.ClipsFromSamples*:AudioTest.EffectsSoundOnARealDevice:DesktopPlatformLanguagesTest.*"
(cd "$OUT/tests/tests" && NODE_OPTIONS=--no-experimental-fetch SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy \
    node kordan_tests.js --gtest_filter="${KORDAN_WEB_TEST_FILTER:--$desktop_only}" --gtest_brief=1)

echo "== the game in chromium"
if [ ! -d "$OUT/node/node_modules/playwright-core" ]; then
    mkdir -p "$OUT/node"
    (cd "$OUT/node" && [ -f package.json ] || echo '{"private": true}' >package.json)
    (cd "$OUT/node" && npm install --no-audit --no-fund --silent playwright-core@1.56)
fi
env -u NODE_OPTIONS node "$ROOT/tools/web/browser_test.mjs" "$OUT" "$OUT/browser-test"
