#!/usr/bin/env bash
# Runs inside a virtual X server: starts the player (which starts its watchdog from the program folder),
# lets both run for the given seconds, then ends the watchdog first (so that it restarts nothing) and
# the player.  run_player_with_vigilo.sh <player> <program folder> <seconds>
set -uo pipefail
player=$1 home=$2 seconds=$3
"$player" >"$home/player.out" 2>&1 &
pid=$!
sleep "$seconds"
alive=1
kill -0 "$pid" 2>/dev/null || alive=0
# The watchdog of this program folder only: found by its program file.
watchdogs=()
for dir in /proc/[0-9]*; do
    if [ "$(readlink "$dir/exe" 2>/dev/null)" = "$home/vigilo" ]; then
        watchdogs+=("${dir#/proc/}")
        kill "${dir#/proc/}" 2>/dev/null || true
    fi
done
# The player ends only once its watchdog has (a loaded machine may take a while to deliver the
# signal): the watchdog must not see the player go. An ended process has no program file left, even
# before its parent reaps it; the wait is bounded.
deadline=$((SECONDS + 20))
for watchdog in "${watchdogs[@]}"; do
    while [ "$(readlink "/proc/$watchdog/exe" 2>/dev/null)" = "$home/vigilo" ] && [ "$SECONDS" -lt "$deadline" ]; do
        sleep 0.05
    done
done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
[ "$alive" = 1 ] || { echo "the player ended early" >&2; cat "$home/player.out" >&2; exit 1; }
