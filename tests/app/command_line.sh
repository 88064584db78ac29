#!/usr/bin/env bash
# The game's command line against bad flags and files in the way: each case ends
# at once with its exit code and, where it fails, one line saying why; nothing
# waits on a pipe; a replayed scenario leaves the player's saved progress alone.
#
#   tests/app/command_line.sh PATH_TO_SEABED
set -uo pipefail
game=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/seabed-cli-XXXXXX")
trap 'rm -rf "$work"' EXIT
# The player's own folders, so that nothing here can reach the real ones.
export HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CACHE_HOME="$work/home/cache"
mkdir -p "$HOME"
failures=0
quiet=(--headless --no-render --mute)

# check NAME WANT_CODE WANT_TEXT ARGS...: runs the game (20 s at most), wants its
# exit code and, for a refusal (code 2), exactly one line on standard error that
# holds WANT_TEXT.
check() {
  local name=$1 want=$2 text=$3
  shift 3
  timeout 20 "$game" "$@" >"$work/out" 2>"$work/err" </dev/null
  local code=$?
  if [ "$code" -ne "$want" ]; then
    echo "FAIL $name: exit $code, wanted $want"
    sed 's/^/  | /' "$work/err" | tail -n 5
    failures=$((failures + 1))
    return
  fi
  if [ "$want" -eq 2 ]; then
    local lines
    lines=$(wc -l <"$work/err")
    if [ "$lines" -ne 1 ] || ! grep -qF -- "$text" "$work/err"; then
      echo "FAIL $name: wanted one line with \"$text\", got $lines:"
      sed 's/^/  | /' "$work/err" | head -n 5
      failures=$((failures + 1))
      return
    fi
  elif [ -n "$text" ] && ! grep -qF -- "$text" "$work/err" "$work/out"; then
    echo "FAIL $name: no line with \"$text\""
    failures=$((failures + 1))
    return
  fi
  echo "ok   $name"
}

printf 'expect timescale == 1\n' >"$work/one.scn"
mkfifo "$work/pipe"
ln -s "$work/nowhere/x" "$work/dangling"

check "empty --data-dir" 2 "--data-dir" "${quiet[@]}" --frames 1 --data-dir ""
check "empty --scenario" 2 "--scenario" "${quiet[@]}" --scenario ""
check "empty --scene" 2 "--scene" "${quiet[@]}" --frames 1 --scene ""
check "a newline in a number" 2 "--seed" "${quiet[@]}" --seed $'1\nscreenshot /tmp/x.png'
check "a newline in an unknown flag" 2 "unknown flag" $'--frames\n1'
check "a newline in a scenario name" 2 "--scenario" "${quiet[@]}" --scenario $'no\nsuch.scn'
check "an unknown scene" 2 "nosuch" "${quiet[@]}" --frames 1 --scene nosuch
check "a log in a missing folder" 2 "--log" "${quiet[@]}" --frames 1 --log "$work/none/run.log"
check "a log that is a pipe" 2 "--log" "${quiet[@]}" --frames 1 --log "$work/pipe"
check "a log that is a folder" 2 "--log" "${quiet[@]}" --frames 1 --log "$work"
check "a recording in a missing folder" 2 "--record" "${quiet[@]}" --frames 1 \
  --record "$work/none/run.scn"
check "a recording that is a pipe" 2 "--record" "${quiet[@]}" --frames 1 --record "$work/pipe"
check "a recording through a dangling link" 2 "--record" "${quiet[@]}" --frames 1 \
  --record "$work/dangling"
cp "$work/one.scn" "$work/self.scn"
check "a recording over the scenario it runs" 2 "--record" "${quiet[@]}" \
  --scenario "$work/self.scn" --record "$work/self.scn"
cmp -s "$work/one.scn" "$work/self.scn" || { echo "FAIL the scenario was overwritten"; failures=$((failures + 1)); }
check "a scenario that is a pipe" 2 "--scenario" "${quiet[@]}" --scenario "$work/pipe"
check "a plain run still works" 0 "" "${quiet[@]}" --frames 2 --data-dir "$work/data"

# The music is kept in the cache folder; a pipe in its place must not hold up the
# start (a first run makes the file, its name is taken from there). The music is
# made on a worker while the game runs, so a run may end before it is written: a
# few longer runs give it the time.
music=
for _ in 1 2 3 4 5; do
  check "the music cache made" 0 "" --headless --mute --frames 300 --data-dir "$work/data"
  music=$(find "$XDG_CACHE_HOME" -name 'music-*' -type f 2>/dev/null | head -n 1)
  [ -n "$music" ] && break
done
if [ -n "$music" ]; then
  rm -f "$music" && mkfifo "$music"
  check "a pipe at the music cache" 0 "" --headless --mute --frames 30 --data-dir "$work/data"
else
  echo "FAIL no music cache was made under $XDG_CACHE_HOME"
  failures=$((failures + 1))
fi

# A scenario without --data-dir (a replayed recording starts with "prefs clear")
# plays on a temporary store: the player's 9999 coins are still there after it.
printf 'prefs set coins 9999\nexpect pref coins == 9999\n' >"$work/save.scn"
check "the player's progress" 0 "" "${quiet[@]}" --scenario "$work/save.scn" \
  --data-dir "$XDG_DATA_HOME/seabed"
printf 'prefs clear\nprefs set coins 1234\nexpect pref coins == 1234\n' >"$work/replay.scn"
check "a replay without a data folder" 0 "temporary store" "${quiet[@]}" --scenario "$work/replay.scn"
printf 'expect pref coins == 9999\n' >"$work/after.scn"
check "the player's progress after the replay" 0 "" "${quiet[@]}" --scenario "$work/after.scn" \
  --data-dir "$XDG_DATA_HOME/seabed"

[ "$failures" -eq 0 ] && echo "command line: every case held" && exit 0
echo "command line: $failures case(s) failed"
exit 1
