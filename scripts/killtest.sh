#!/usr/bin/env bash
# Kills the game with SIGKILL at random moments while it pays rewards and unlocks
# cars, restarts it after every kill and checks the saved progress: every payment
# the game had committed before the kill is there, every reward the ad network
# reported as delivered (its handlers returned) is paid, none is counted twice,
# and the store never has to be moved aside.
#
#   scripts/killtest.sh [--game PATH] [--kills N] [--seed S] [--data DIR]
#
# Defaults: build/dev/app/seabed, 200 kills, seed 1, a fresh scratch directory.
# The saved progress lives in one data directory for the whole run. Each round:
#   1. restart: a run of the game that only prints the stored coins, the five car
#      locks and "GetReward", and must not say it moved the store aside;
#   2. the printed state must be the last state the killed run reported, or the
#      one after it (that payment committed, the kill came before its report);
#      an earlier state means committed payments were lost, anything else that
#      something was counted twice or half-written; and the rewards in it must be
#      at least the rewards the ad network had delivered before the kill (its
#      "rewarded event rewarded delivered" lines): fewer is a reward lost;
#   3. a workload run from that state: in the showroom it watches the ad
#      service's rewarded video (+50 coins, and the kept manager's "GetReward"),
#      unlocks the cheapest locked car once it can pay for it, and locks all five
#      again once every one is open; after each payment it reports the stored
#      state. It is killed with SIGKILL a random time after its first report.
# Ends with one summary line; exits 0 when every round checked out.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

game="$root/build/dev/app/seabed"
kills=200
seed=1
data=""
while [ $# -gt 0 ]; do
  case "$1" in
    --game) game=$2; shift 2 ;;
    --kills) kills=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --data) data=$2; shift 2 ;;
    *) echo "killtest: unknown flag $1 (use --game, --kills, --seed, --data)"; exit 2 ;;
  esac
done
[ -x "$game" ] || { echo "killtest: no game at $game (build it first)"; exit 2; }
if [ -z "$data" ]; then
  data=$(mktemp -d "${TMPDIR:-/tmp}/seabed-killtest-XXXXXX")
  trap 'rm -rf "$data"' EXIT
fi
mkdir -p "$data/store"
rm -f "$data"/store/prefs.db*
RANDOM=$seed

prices=(0 100 150 200 250 300)  # cars 1..5, set on the showroom by the workload
steps=120                        # payments a workload run would make unkilled
ads="fill=1,latency=0.05,duration=0.1"
# The game headless on the shared store (small frames: the cost is the rendering).
flags=(--headless --mute --size 160x90 --seed 1 --ads "$ads" --data-dir "$data/store")

# A state is "coins l1 l2 l3 l4 l5 getreward" ("-" for an empty "GetReward"); the
# scenario prints one as 7 lines.
print_state() {
  echo "expect nothing"  # it prints; the harness checks
  echo "show pref coins"
  for n in 1 2 3 4 5; do echo "show pref lockedcar$n"; done
  echo "show preftext GetReward"
}
# The complete states in a run's output, one a line.
states_of() {
  { grep -aE '^(pref|preftext) ' "$1" || true; } |
    sed -E 's/^[a-z]+ [A-Za-z0-9]+ = //; s/^""$/-/; s/"//g' | paste -d' ' - - - - - - - |
    awk 'NF == 7'
}

# Writes the workload scenario for a start state to $1 and the states it will
# report, one a line (the start state first), to $2.
make_workload() {
  local scn=$1 expect=$2
  local -a s
  read -r -a s <<<"$3"
  {
    echo "# killtest workload (generated)"
    echo "call AdBootstrap:adInitialize.requestZeltoRewarded"
    echo "load carselection"
    for n in 1 2 3 4 5; do echo "set Showroom:carselection.pricecar$n ${prices[$n]}"; done
    echo "wait 0.2"
    print_state
  } >"$scn"
  echo "${s[*]}" >"$expect"
  for ((i = 0; i < steps; i++)); do
    local open=0 next=0
    for n in 1 2 3 4 5; do
      if [ "${s[$n]}" = 1 ]; then open=$((open + 1)); elif [ $next = 0 ]; then next=$n; fi
    done
    if [ $open = 5 ]; then
      for n in 1 2 3 4 5; do echo "prefs set lockedcar$n 0" >>"$scn"; s[$n]=0; done
      echo "frames 1" >>"$scn"
    elif [ "${s[0]}" -ge "${prices[$next]}" ]; then
      echo "call Showroom:carselection.unlockme_btn${next}_fun" >>"$scn"
      echo "frames 1" >>"$scn"
      s[0]=$((s[0] - prices[next]))
      s[$next]=1
    else
      s[0]=$((s[0] + 50))
      s[6]=true
      {
        echo "wait 0.12"  # the manager loads the next video after the last close
        echo "call AdService:ADS.Show_RewardBasedAd"
        echo "within 3 expect pref coins == ${s[0]}"
      } >>"$scn"
    fi
    print_state >>"$scn"
    echo "${s[*]}" >>"$expect"
  done
}

fail() {
  echo "killtest: round $round: $1"
  echo "killtest: files kept in $data"
  trap - EXIT
  exit 1
}

print_state >"$data/check.scn"
state="0 0 0 0 0 0 -"  # a fresh store
allowed=""
committed=0 rewards=0 unlocks=0 relocks=0 between=0 finished=0 early=0
delivered=0 unpaid=0 run_delivered=0 run_reported=0
# One round more than kills: the last one only restarts and checks.
for ((round = 1; round <= kills + 1; round++)); do
  # 1. Restart and read what the store holds.
  "$game" "${flags[@]}" --scenario "$data/check.scn" >"$data/check.out" 2>"$data/check.err" ||
    fail "the restart failed: $(tail -n 3 "$data/check.out" "$data/check.err")"
  if grep -qE '^prefs: .*(unreadable|moved it to|could not save)' "$data/check.err" ||
    compgen -G "$data/store/prefs.db.corrupt-*" >/dev/null; then
    fail "the store had to be moved aside: $(grep '^prefs: ' "$data/check.err" | head -n 2)"
  fi
  now=$(states_of "$data/check.out" | head -n 1)
  [ -n "$now" ] || fail "the restart printed no state"

  # 2. Compare with what the killed run had reported.
  if [ -n "$allowed" ]; then
    found=$((run_reported > 0 ? run_reported : 1))
    last=$(sed -n 1p <<<"$allowed") after=$(sed -n 2p <<<"$allowed")
    if [ "$now" = "$last" ]; then
      :
    elif [ -n "$after" ] && [ "$now" = "$after" ]; then
      found=$((found + 1))
      between=$((between + 1))
      committed=$((committed + 1))
    elif grep -qxF -- "$now" "$data/expect.txt"; then
      fail "committed payments were lost: the store holds \"$now\", the run had reported \"$last\""
    else
      fail "the store holds \"$now\", which no sequence of payments gives after \"$last\" (counted twice or half-written)"
    fi
    # The rewards (rises of the balance) from the killed run's start state up to
    # the state found now, against those the ad network delivered.
    paid=$(head -n "$found" "$data/expect.txt" |
      awk '{ split($0, f, " "); if (NR > 1 && f[1] > c) r++; c = f[1] } END { print r + 0 }')
    if [ "$paid" -lt "$run_delivered" ]; then
      unpaid=$((unpaid + run_delivered - paid))
      fail "$((run_delivered - paid)) reward(s) the ad network delivered were not paid (the store holds \"$now\")"
    fi
  fi
  state="$now"
  [ $round -gt "$kills" ] && break

  # 3. Pay, and be killed.
  make_workload "$data/work.scn" "$data/expect.txt" "$state"
  # A plain command in the background: $! is the game itself, not a subshell.
  "$game" "${flags[@]}" --scenario "$data/work.scn" >"$data/work.out" 2>"$data/work.err" &
  pid=$!
  for ((w = 0; w < 3000; w++)); do  # up to 30 s for a slow (sanitizer) start
    [ "$(states_of "$data/work.out" | wc -l)" -ge 1 ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.01
  done
  ms=$((RANDOM % 1500))
  sleep "$(printf '%d.%03d' $((ms / 1000)) $((ms % 1000)))"
  if kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid" 2>/dev/null || true; fi
  status=0
  { wait "$pid"; } 2>/dev/null || status=$?
  [ $status -eq 137 ] || [ $status -eq 0 ] || fail "the workload run ended with status $status"
  [ $status -eq 0 ] && finished=$((finished + 1))

  # The run's own reports must follow the predicted states, in order.
  states_of "$data/work.out" >"$data/reported.txt"
  run_delivered=$(grep -ac 'ads: rewarded event rewarded delivered' "$data/work.err" || true)
  delivered=$((delivered + run_delivered))
  k=$(wc -l <"$data/reported.txt")
  run_reported=$k
  if [ "$k" -eq 0 ]; then
    # Killed before it had started paying (a slow start): nothing may have changed.
    early=$((early + 1))
    allowed="$state"
    run_reported=0
    continue
  fi
  head -n "$k" "$data/expect.txt" | cmp -s - "$data/reported.txt" ||
    fail "the workload run reported states other than its payments give (see $data/work.out)"
  if grep -aqE '^[^ ]+\.scn:[0-9]+: ' "$data/work.out"; then
    fail "the workload run failed a line: $(grep -aE '^[^ ]+\.scn:[0-9]+: ' "$data/work.out" | head -n 1)"
  fi
  committed=$((committed + k - 1))
  # What each reported payment was, for the summary.
  prev=""
  while read -r line; do
    if [ -n "$prev" ]; then
      read -r -a a <<<"$prev"
      read -r -a b <<<"$line"
      if [ "${b[0]}" -gt "${a[0]}" ]; then
        rewards=$((rewards + 1))
      elif [ "${b[0]}" -lt "${a[0]}" ]; then
        unlocks=$((unlocks + 1))
      else
        relocks=$((relocks + 1))
      fi
    fi
    prev=$line
  done <"$data/reported.txt"
  allowed="$(tail -n 1 "$data/reported.txt")
$(sed -n "$((k + 1))p" "$data/expect.txt")"
done

echo "killtest: $kills rounds ($((kills - finished)) killed by SIGKILL, $early of them before" \
  "the first payment), $committed payments" \
  "committed and reported ($rewards rewarded videos, $unlocks unlocks, $relocks relocks)," \
  "$between more committed just before a kill and found after it; $delivered rewards" \
  "delivered by the ad network, $unpaid of them unpaid; none lost, none counted twice," \
  "the store never moved aside"
