#!/usr/bin/env bash
# A frame of level 0 of "city" without drawing, in WebAssembly (the web build's
# code under node) against the same frame natively (the release build), in one
# run: both play tests/scenarios/proofs/city_level0.scn under the autopilot with
# --no-render --mute, ROUNDS times each, taken in turn so the machine's drift falls
# on both; prints each run's wall time and the ratio of the medians.
#   bench/web_ratio.sh [ROUNDS]   (default 5)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/setup.sh"
rounds=${1:-5}
seabed_build release seabed >/dev/null
seabed_build_web >/dev/null
cmake --build "$root/build/web" --target seabed_node >/dev/null
scn="$root/tests/scenarios/proofs/city_level0.scn"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
run() {  # prints the seconds one run took
  rm -rf "$data/d"
  local t0 t1
  t0=$(date +%s.%N)
  "$@" --no-render --mute --seed 1 --scenario "$scn" --data-dir "$data/d" >"$data/out" 2>&1 ||
    { cat "$data/out"; echo "web_ratio: a run failed"; exit 1; }
  t1=$(date +%s.%N)
  echo "$t1 - $t0" | bc -l
}
native=() wasm=()
for ((i = 0; i < rounds; i++)); do
  native+=("$(cd "$root" && run "$root/build/release/app/seabed")")
  wasm+=("$(cd "$root" && SEABED_ASSETS="$root/assets" run node "$root/build/web/app/seabed_node.js")")
done
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
frames=$(grep -o 'Autopilot.driven = [0-9.]*' "$data/out" | awk '{printf "%d", $3/0.05}')
mn=$(median "${native[@]}") mw=$(median "${wasm[@]}")
echo "native runs (s): ${native[*]}"
echo "wasm runs (s):   ${wasm[*]}"
printf 'level 0 of "city", %s frames without drawing: native %.3f s, wasm %.3f s, wasm/native %.2f\n' \
  "${frames:-?}" "$mn" "$mw" "$(echo "$mw / $mn" | bc -l)"
