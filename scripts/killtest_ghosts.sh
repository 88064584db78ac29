#!/usr/bin/env bash
# Kills the game with SIGKILL at random moments while it clears city level 0 again
# and again, each clear paying 400 coins and writing a new best time and ghost,
# restarts it after every kill and checks the saved progress: the clear's coins,
# unlock, best time and ghost are all there or none of them, the ghost is whole
# (it loads, and its time is the best time stored beside it), and no coin is lost
# or paid twice.
#
#   scripts/killtest_ghosts.sh [--game PATH] [--kills N] [--seed S] [--data DIR]
#
# Defaults: build/dev/app/seabed, 100 kills, seed 1, a fresh scratch directory.
# Each round:
#   1. restart: a run that prints "coins", "unlocked_levels" and the ghost row of
#      city level 0, then starts the level and prints whether its ghost races and
#      the ghost's own time;
#   2. the ghost row must be either the stale row the workload writes before each
#      clear (best 999999, which no ghost loads from) or a whole ghost whose time
#      is the row's best; and the state must be the last one the killed run
#      reported or the one after it;
#   3. a workload run from that state, without drawing: it starts level 0, opens
#      it again ("unlocked_levels" 0, so the clear pays) and writes the stale row
#      (so the clear is a new best); the autopilot then clears the level, which
#      writes the coins, the unlock, the best and the ghost in one transaction. It
#      reports the state after each of those steps and is killed with SIGKILL a
#      random time after its first report.
# Ends with one summary line; exits 0 when every round checked out.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

game="$root/build/dev/app/seabed"
kills=100
seed=1
data=""
while [ $# -gt 0 ]; do
  case "$1" in
    --game) game=$2; shift 2 ;;
    --kills) kills=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --data) data=$2; shift 2 ;;
    *) echo "killtest_ghosts: unknown flag $1 (use --game, --kills, --seed, --data)"; exit 2 ;;
  esac
done
[ -x "$game" ] || { echo "killtest_ghosts: no game at $game (build it first)"; exit 2; }
if [ -z "$data" ]; then
  data=$(mktemp -d "${TMPDIR:-/tmp}/seabed-killghost-XXXXXX")
  trap 'rm -rf "$data"' EXIT
fi
mkdir -p "$data/store"
rm -f "$data"/store/prefs.db*
RANDOM=$seed

stale=999999
steps=40  # clears a workload run would make unkilled
flags=(--headless --no-render --mute --seed 1 --data-dir "$data/store")

# A state is "coins unlocked best" (best "none" without a row); the scenarios
# print one as 3 lines.
print_state() {
  echo "show pref coins"
  echo "show pref unlocked_levels"
  echo "show record ghosts city:0"
}
states_of() {
  awk '/^pref [a-z_]+ = /{print $4} /^record ghosts city:0 = none/{print "none"}
       /^record ghosts city:0 = version /{print $8}' "$1" | paste -d' ' - - - | awk 'NF == 3'
}

# The workload for a start state: writes it to $1 and the states it reports to
# $2, one a line ("*" for a best time only the clear knows).
make_workload() {
  local scn=$1 expect=$2
  local -a s
  read -r -a s <<<"$3"
  {
    echo "# killtest_ghosts workload (generated)"
    echo "prefs set levelnum 0"
    echo "prefs set selectedCar 0"
    echo "dt 0.1"
    echo "frames 1"
    print_state
  } >"$scn"
  echo "${s[*]}" >"$expect"
  for ((i = 0; i < steps; i++)); do
    {
      echo "load city"
      echo "prefs set unlocked_levels 0"
      echo "prefs record ghosts city:0 1 $stale \"stale\""
      echo "frames 1"
      print_state
      echo "set Autopilot:Autopilot.engaged true"
      echo "within 60 expect active LevelSession:play_scene_code.LevelClearPanel"
      echo "frames 1"
      echo "press escape"  # the clear's full-screen advert, when one shows
      print_state
    } >>"$scn"
    echo "${s[0]} 0 $stale" >>"$expect"
    s[0]=$((s[0] + 400))
    echo "${s[0]} 1 *" >>"$expect"
  done
}

# Whether state $1 is what pattern $2 allows ("*": any best a clear can write).
matches() {
  local -a a b
  read -r -a a <<<"$1"
  read -r -a b <<<"$2"
  [ "${a[0]}" = "${b[0]}" ] && [ "${a[1]}" = "${b[1]}" ] || return 1
  if [ "${b[2]}" = "*" ]; then
    [ "${a[2]}" != none ] && [ "${a[2]}" != "$stale" ] && [ "${a[2]}" -gt 0 ]
  else
    [ "${a[2]}" = "${b[2]}" ]
  fi
}

fail() {
  echo "killtest_ghosts: round $round: $1"
  echo "killtest_ghosts: files kept in $data"
  trap - EXIT
  exit 1
}

{
  echo "expect nothing"  # it prints; the harness checks
  print_state
  echo "prefs set levelnum 0"
  echo "load city"
  echo "show Ghosts:GhostCar.racing"
  echo "show Ghosts:GhostCar.timeMs"
} >"$data/check.scn"
state="0 0 none"
allowed=""
clears=0 between=0 finished=0 early=0 whole=0 staleSeen=0
for ((round = 1; round <= kills + 1; round++)); do
  # 1. Restart and read what the store holds.
  "$game" "${flags[@]}" --scenario "$data/check.scn" >"$data/check.out" 2>"$data/check.err" ||
    fail "the restart failed: $(tail -n 3 "$data/check.out" "$data/check.err")"
  if grep -qE '^prefs: .*(moved it to|could not save)' "$data/check.err" ||
    compgen -G "$data/store/prefs.db.corrupt-*" >/dev/null; then
    fail "the store had to be moved aside: $(grep '^prefs: ' "$data/check.err" | head -n 2)"
  fi
  now=$(states_of "$data/check.out" | head -n 1)
  [ -n "$now" ] || fail "the restart printed no state"
  racing=$(sed -nE 's/^Ghosts:GhostCar.racing = //p' "$data/check.out")
  ghostMs=$(sed -nE 's/^Ghosts:GhostCar.timeMs = //p' "$data/check.out")
  best=${now##* }

  # 2. The ghost row whole, and the state one a sequence of clears gives.
  if [ "$best" = none ] || [ "$best" = "$stale" ]; then
    [ "$racing" = false ] || fail "the row holds best $best and yet a ghost races"
    [ "$best" = "$stale" ] && staleSeen=$((staleSeen + 1))
  else
    [ "$racing" = true ] && [ "$ghostMs" = "$best" ] ||
      fail "half a ghost: the row's best is $best, the ghost races=$racing with time $ghostMs"
    whole=$((whole + 1))
  fi
  if [ -n "$allowed" ]; then
    last=$(sed -n 1p <<<"$allowed") after=$(sed -n 2p <<<"$allowed")
    if [ "$now" = "$last" ]; then
      :
    elif [ -n "$after" ] && matches "$now" "$after"; then
      between=$((between + 1))
    else
      fail "the store holds \"$now\", which no clear gives after \"$last\" (lost, paid twice or half-written)"
    fi
  fi
  state="$now"
  [ $round -gt "$kills" ] && break

  # 3. Clear, and be killed.
  make_workload "$data/work.scn" "$data/expect.txt" "$state"
  "$game" "${flags[@]}" --scenario "$data/work.scn" >"$data/work.out" 2>"$data/work.err" &
  pid=$!
  for ((w = 0; w < 3000; w++)); do
    [ "$(states_of "$data/work.out" | wc -l)" -ge 1 ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.01
  done
  ms=$((RANDOM % 6000))
  sleep "$(printf '%d.%03d' $((ms / 1000)) $((ms % 1000)))"
  if kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid" 2>/dev/null || true; fi
  status=0
  { wait "$pid"; } 2>/dev/null || status=$?
  [ $status -eq 137 ] || [ $status -eq 0 ] || fail "the workload run ended with status $status"
  [ $status -eq 0 ] && finished=$((finished + 1))

  states_of "$data/work.out" >"$data/reported.txt"
  k=$(wc -l <"$data/reported.txt")
  if [ "$k" -eq 0 ]; then
    early=$((early + 1))
    allowed="$state"
    continue
  fi
  i=0
  while read -r line; do
    i=$((i + 1))
    want=$(sed -n "${i}p" "$data/expect.txt")
    matches "$line" "$want" ||
      fail "the workload run reported \"$line\" where its clears give \"$want\" (see $data/work.out)"
    [ "${want##* }" = "*" ] && clears=$((clears + 1))
  done <"$data/reported.txt"
  if grep -aqE '^[^ ]+\.scn:[0-9]+: ' "$data/work.out"; then
    fail "the workload run failed a line: $(grep -aE '^[^ ]+\.scn:[0-9]+: ' "$data/work.out" | head -n 1)"
  fi
  allowed="$(tail -n 1 "$data/reported.txt")
$(sed -n "$((k + 1))p" "$data/expect.txt")"
done

echo "killtest_ghosts: $kills rounds ($((kills - finished)) killed by SIGKILL, $early of them before" \
  "the first report), $clears clears reported, $between more steps committed just before a kill" \
  "and found after it; $whole restarts found a whole ghost and $staleSeen the stale row before a" \
  "clear; no coin lost or paid twice, no ghost half written"
