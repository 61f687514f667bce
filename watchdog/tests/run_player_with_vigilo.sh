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
# The watchdog of this program folder only: found by its program file, in one pass over the
# processes (a command per process takes minutes on a loaded machine).
watchdogs=()
for exe in $(find /proc/[0-9]*/exe -maxdepth 0 -lname "$home/vigilo" 2>/dev/null); do
    exe=${exe#/proc/}
    watchdogs+=("${exe%/exe}")
done
# The player starts its watchdog again when it finds none running, and drops its pipe as soon as the
# program file it looks for is gone: the watchdog is frozen first, so that it logs nothing more (no
# "Client disconnected" for a drop the test caused), then the program file goes, so that the player
# cannot start another, then the frozen watchdog is killed. The player ends only once the watchdog has
# (a loaded machine may take a while to deliver the signal), so that the watchdog never sees the
# player go. An ended process has no program file, even before its parent reaps it; the wait is
# bounded.
for watchdog in "${watchdogs[@]}"; do
    kill -STOP "$watchdog" 2>/dev/null || true
done
mv "$home/vigilo" "$home/vigilo.stopped"
for watchdog in "${watchdogs[@]}"; do
    kill -KILL "$watchdog" 2>/dev/null || true
done
deadline=$((SECONDS + 20))
for watchdog in "${watchdogs[@]}"; do
    while readlink "/proc/$watchdog/exe" >/dev/null 2>&1 && [ "$SECONDS" -lt "$deadline" ]; do
        sleep 0.05
    done
done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
[ "$alive" = 1 ] || { echo "the player ended early" >&2; cat "$home/player.out" >&2; exit 1; }
