#!/usr/bin/env bash
# Runs inside a virtual X server: starts the player, takes a screenshot of the play window every
# second, then ends the player.  record_demo.sh <player> <screenshot tool> <out folder> <count>
set -euo pipefail
player=$1 shot=$2 out=$3 count=$4
"$player" >"$out/player.out" 2>&1 &
pid=$!
for ((i = 1; i <= count; i++)); do
    sleep 1
    "$shot" "$out/shot-$i.png" 0 0 384 192 >/dev/null 2>&1 || true
done
alive=1
kill -0 "$pid" 2>/dev/null || alive=0
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
[ "$alive" = 1 ] || { echo "the player ended early" >&2; cat "$out/player.out" >&2; exit 1; }
