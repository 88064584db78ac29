#!/usr/bin/env bash
# A long headless session through every screen and both gameplay scenes, driven by
# a scenario, watching the game's resident memory: after the first cycle it must
# stay within a few megabytes, or something piles up (adverts, objects, GPU
# resources) as a player's long session would.
#
#   scripts/soak.sh [MINUTES_OF_GAME_TIME] [LIMIT_MB]   (defaults 60 and 5)
#
# Uses the release build (./play builds it). Prints the resident size at the end of
# each cycle and exits 1 when it grew past the limit after the first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
minutes=${1:-60}
limit_mb=${2:-5}
game="$root/build/release/app/seabed"
[ -x "$game" ] || { echo "soak: build the release tree first (./play --help builds it)"; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# One cycle is about 150 s of game time: the first set's menus, a city level, the
# second set's menus and a sea level; the gameplay scenes run long enough for their
# panels, adverts and timers to come and go.
# Each cycle begins on the title, where a "show" line marks it.
mark='
load mainmenu
show mainmenu.object
'
cycle="$mark"'
wait 5
load carselection
wait 5
load levelselection
wait 5
load city
wait 60
load MainMenu
wait 5
load Level_Selection
wait 5
load searun
wait 60
'
cycles=$(( (minutes * 60 + 149) / 150 ))
{
  echo "expect nothing"  # it only prints; the memory is watched from here
  echo "dt 0.1"
  for _ in $(seq "$cycles"); do echo "$cycle"; done
  echo "$mark"
} >"$work/soak.scn"

rss_kb() { awk '/^VmRSS/ {print $2}' "/proc/$1/status" 2>/dev/null || echo 0; }

# The game's output comes through a pipe: the n-th "show" line ends cycle n - 1.
mkfifo "$work/out"
"$game" --headless --mute --size 640x360 --seed 1 --data-dir "$work/data" \
  --scenario "$work/soak.scn" >"$work/out" 2>"$work/log" &
pid=$!
n=0 first=0 most=0
while IFS= read -r line; do
  case "$line" in
    "mainmenu.object = "*)
      kb=$(rss_kb "$pid")
      if [ "$n" -eq 0 ]; then
        printf 'soak: start, resident %d MB\n' $((kb / 1024))
      else
        [ "$n" -eq 1 ] && first=$kb
        [ "$kb" -gt "$most" ] && most=$kb
        printf 'soak: cycle %d of %d done, resident %d MB\n' "$n" "$cycles" $((kb / 1024))
      fi
      n=$((n + 1))
      ;;
    *" failed") echo "soak: $line" ;;
  esac
done <"$work/out"
wait "$pid" || { tail -20 "$work/log"; echo "soak: the run failed"; exit 1; }
grown=$(( (most - first) / 1024 ))
n=$((n - 1))
echo "soak: $n cycles (${minutes} min of game time); resident $((first / 1024)) MB after the first," \
  "at most $((most / 1024)) MB after it (+${grown} MB, limit ${limit_mb} MB)"
[ "$grown" -le "$limit_mb" ] || { echo "soak: the resident size grew past the limit"; exit 1; }
