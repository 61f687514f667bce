#!/usr/bin/env bash
# Runs inside a virtual X server: starts the player (which starts its watchdog from the program folder),
# lets both run for the given seconds, then freezes the watchdog (so that it restarts nothing and logs
# nothing more), ends the player and kills the frozen watchdog.
#   run_player_with_vigilo.sh <player> <program folder> <seconds> [<kill after seconds>]
# With a fourth argument the player is killed (SIGKILL) that many seconds after its start; its watchdog
# must then start it again with its pipe name and program folder, and that player is the one that has
# to be running at the end.
set -uo pipefail
player=$1 home=$2 seconds=$3 killAfter=${4:-}
failure=  # what went wrong; the watchdog and the player are ended first all the same
"$player" >"$home/player.out" 2>&1 &
pid=$!
if [ -n "$killAfter" ]; then
    sleep "$killAfter"
    kill -0 "$pid" 2>/dev/null || failure="the player ended before it was killed"
    first=$pid
    kill -KILL "$first"
    wait "$first" 2>/dev/null
    # The player its watchdog starts again: the same program, the pipe name of the first as its one
    # argument, the same program folder. Looked for until the run's time is up.
    pid=
    deadline=$((SECONDS + seconds - killAfter))
    while [ -z "$pid" ] && [ "$SECONDS" -lt "$deadline" ]; do
        sleep 0.2
        for exe in $(find /proc/[0-9]*/exe -maxdepth 0 -lname "$player" 2>/dev/null); do
            candidate=${exe#/proc/}
            candidate=${candidate%/exe}
            case "$(tr '\0' '\n' <"/proc/$candidate/cmdline" 2>/dev/null | sed -n 2p)" in
                "$(basename "$player")":*:"$first") ;;
                *) continue ;;
            esac
            tr '\0' '\n' <"/proc/$candidate/environ" 2>/dev/null | grep -qx "KAVRINOVA_HOME=$home" || continue
            pid=$candidate
        done
    done
    [ -n "$pid" ] || failure="the killed player was not started again"
    # It talks to its watchdog again before the run ends.
    while [ -n "$pid" ] && ! grep -qs "Client connected 2" "$home"/Log/vigilo_* && [ "$SECONDS" -lt "$deadline" ]; do
        sleep 0.2
    done
fi
sleep "$((seconds - SECONDS > 0 ? seconds - SECONDS : 0))"
alive=1
kill -0 "$pid" 2>/dev/null || alive=0
# The watchdog of this program folder only: found by its program file, in one pass over the
# processes (a command per process takes minutes on a loaded machine).
watchdogs=()
for exe in $(find /proc/[0-9]*/exe -maxdepth 0 -lname "$home/vigilo" 2>/dev/null); do
    exe=${exe#/proc/}
    watchdogs+=("${exe%/exe}")
done
# The player starts its watchdog again when it finds none holding the program folder's lock, from the
# program folder or else from beside its executable, so it has to end while its watchdog still holds the
# lock: the watchdog is frozen first, so that it logs nothing more (no "Client disconnected" for a drop
# the test caused), then the player is ended and waited for, then the frozen watchdog is killed (a
# killed process runs no code, so it never sees the player go). The program file also goes, so that
# the player's end cannot mistake the frozen watchdog for a running one of its program. A player the
# watchdog started is not this shell's child: its end is waited for by its program file. An ended
# process has no program file, even before its parent reaps it; the waits are bounded.
for watchdog in "${watchdogs[@]}"; do
    kill -STOP "$watchdog" 2>/dev/null || true
done
mv "$home/vigilo" "$home/vigilo.stopped"
[ -z "$pid" ] || kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
deadline=$((SECONDS + 20))
while [ -n "$pid" ] && readlink "/proc/$pid/exe" >/dev/null 2>&1 && [ "$SECONDS" -lt "$deadline" ]; do
    sleep 0.05
done
for watchdog in "${watchdogs[@]}"; do
    kill -KILL "$watchdog" 2>/dev/null || true
done
deadline=$((SECONDS + 20))
for watchdog in "${watchdogs[@]}"; do
    while readlink "/proc/$watchdog/exe" >/dev/null 2>&1 && [ "$SECONDS" -lt "$deadline" ]; do
        sleep 0.05
    done
done
[ -z "$failure" ] || { echo "$failure" >&2; exit 1; }
[ "$alive" = 1 ] || { echo "the player ended early" >&2; cat "$home/player.out" >&2; exit 1; }
