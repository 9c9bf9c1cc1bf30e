#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under ASan and UBSan, in the tree `./test.sh --sanitize`
# builds (build-asan/, so CI compiles the sanitized libraries once for both), makes seed
# corpora from the shipped files, and runs every target for the given seconds (default 30).
# Usage: tools/fuzz.sh [SECONDS] [TARGET...]
#   CI:      tools/fuzz.sh 15
#   by hand: tools/fuzz.sh 14400 fuzz_save_load   (four hours of one target; corpus kept
#            in build-asan/corpus/<target>, crashes in build-asan/crashes/)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}; shift || true
build="$here/build-asan"
"$here/tools/sanitize-tree.sh" "$build"
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_save_decode fuzz_save_load fuzz_config fuzz_template fuzz_locale fuzz_svg)

seed() {  # seed corpus of a target from the shipped files
  local t=$1 dir="$build/corpus/$1"
  mkdir -p "$dir"
  case $t in
    fuzz_save_decode|fuzz_save_load)
      # Records as the game writes them: one autoplay round's store, dumped by key.
      local data; data=$(mktemp -d)
      SDL_AUDIODRIVER=dummy "$build/app/kordan" --headless --autoplay 2 --seed 1 --data-dir "$data" >/dev/null 2>&1 || true
      python3 - "$data/prefs.db" "$dir" "$t" "$here" <<'PY'
import base64, json, sqlite3, sys
db, out, target, root = sys.argv[1:]
suffix = json.load(open(root + "/assets/config/Settings.json"))["SaveKeySuffix"]
rows = dict(sqlite3.connect(db).execute("select key, value from prefs"))
key = (rows.get("MB280XGHJ", "") + suffix).encode()
for n, (k, v) in enumerate(sorted(rows.items())):
    if not k.endswith("_cr"): continue
    raw = base64.b64decode(v)
    plain = bytes(b ^ key[i % len(key)] for i, b in enumerate(raw))
    which = {"UserData_cr": 0, "DefaultStatsSaveKey_cr": 1, "LootBoxesKey_cr": 2}.get(k)
    if target == "fuzz_save_decode": open(f"{out}/{n}", "w").write(v)
    elif which is not None: open(f"{out}/{n}", "wb").write(bytes([which]) + plain)
PY
      rm -rf "$data" ;;
    fuzz_config)
      local i=0
      for f in AllSpares CarBPs EasyCars NewUserCar InitialInventory LootBoxes Gacha_LootBoxes Gacha_PartsForAd \
               CombatRewards RewardRoulette Settings CombatArena; do
        { printf "\\x$(printf %02x $i)"; cat "$here/assets/config/$f.json"; } > "$dir/$f"; i=$((i + 1))
      done ;;
    fuzz_template) find "$here/assets/templates" -name '*.json' | sed -n '1,200p' | xargs -I{} cp {} "$dir/" ;;
    fuzz_locale) cp "$here"/assets/locale/*.json "$dir/" ;;
    fuzz_svg) find "$here/assets/art" -name '*.svg' | sed -n '1,200p' | while read -r f; do cp "$f" "$dir/$(echo "$f" | md5sum | cut -c1-12).svg"; done ;;
  esac
}

mkdir -p "$build/crashes"
# SDL_image's SVG parser loses a few bytes on some broken files; like the test suite, leaks
# inside system libraries are not ours to fix (tools/lsan.supp). Our own code gets none.
export LSAN_OPTIONS="suppressions=$here/tools/lsan.supp:print_suppressions=0"
status=0
for t in "${targets[@]}"; do
  seed "$t"
  echo "== $t: ${seconds} s"
  # Drawing the largest picture allowed takes seconds under the sanitizers; that is no hang.
  limit=10; [ "$t" = fuzz_svg ] && limit=60
  # -rss_limit_mb: a picture or a roll count that asks for gigabytes is a failure. The
  # largest picture allowed (4096 pixels a side) with its copies and the sanitizers'
  # quarantine fits well under it.
  if ! "$build/fuzz/$t" "$build/corpus/$t" -max_total_time="$seconds" -rss_limit_mb=2560 -timeout="$limit" \
       -artifact_prefix="$build/crashes/$t-" -print_final_stats=1 2>"$build/$t.log"; then
    status=1; tail -n 40 "$build/$t.log"
  fi
  grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$build/$t.log" | sed "s/^/$t: /" || true
done
exit $status
