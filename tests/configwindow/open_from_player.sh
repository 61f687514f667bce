#!/usr/bin/env bash
# The player, with the configuration library beside it and the controller simulator as its serial
# port, opens "Parameters Setting" from Setup > Screen Options after the administrator password, and
# closes it again with Escape, writing the screen configuration.
#   open_from_player.sh <player> <simulator>      (run inside a virtual X server, with xdotool)
set -u
player=$1 sim=$2
work=$(mktemp -d)
sim_pid="" player_pid=""
finish() {
    if [ -n "$player_pid" ]; then kill "$player_pid" 2>/dev/null; wait "$player_pid" 2>/dev/null; fi
    if [ -n "$sim_pid" ]; then kill "$sim_pid" 2>/dev/null; wait "$sim_pid" 2>/dev/null; fi
    rm -rf "$work"
}
trap finish EXIT
fail() { echo "$*" >&2; cat "$work/player.out" >&2 2>/dev/null; exit 1; }
wait_window() {  # wait_window <name pattern> <seconds>: the id of a visible window, or nothing
    for ((i = 0; i < $2 * 4; i++)); do
        local id
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
        [ -n "$id" ] && { echo "$id"; return; }
        sleep 0.25
    done
}

mkdir -p "$work/home"
printf '[User]\nNumb=1\nUserName0=admin\nUserPass0=4711\n' >"$work/home/KavrinovaConfig.ini"
"$sim" --cards 2 --device-tree "$work/tree" >"$work/sim.out" 2>&1 &
sim_pid=$!
for ((i = 0; i < 40; i++)); do
    [ -e "$work/tree/dev/ttySIM0" ] && break
    sleep 0.25
done
[ -e "$work/tree/dev/ttySIM0" ] || fail "the simulator did not start"

KAVRINOVA_HOME=$work/home KAVRINOVA_DEVICE_TREE=$work/tree QT_QPA_PLATFORM=xcb "$player" >"$work/player.out" 2>&1 &
player_pid=$!
main=$(wait_window "Kavrinova 20" 30)
[ -n "$main" ] || fail "the player's main window did not appear"
sleep 1
# No window manager runs: the main window is given the focus directly.
xdotool windowfocus --sync "$main" >/dev/null 2>&1
sleep 0.5
xdotool key alt+s; sleep 0.5
xdotool key Down; sleep 0.2; xdotool key Down; sleep 0.2; xdotool key Return
[ -n "$(wait_window "Administrator password" 10)" ] || fail "no password question"
xdotool type --delay 30 4711; xdotool key Return
config=$(wait_window "Parameters Setting" 15)
[ -n "$config" ] || fail "the configuration window did not open"
sleep 0.5
# Whatever was written before, closing the window writes the configuration anew.
rm -f "$work/home/Config/ScreenList.sc"
xdotool key Escape
for ((i = 0; i < 40; i++)); do
    [ -z "$(xdotool search --onlyvisible --name "Parameters Setting" 2>/dev/null)" ] && break
    sleep 0.25
done
[ -z "$(xdotool search --onlyvisible --name "Parameters Setting" 2>/dev/null)" ] || fail "the window stayed open"
for ((i = 0; i < 40; i++)); do
    [ -f "$work/home/Config/ScreenList.sc" ] && break
    sleep 0.25
done
[ -f "$work/home/Config/ScreenList.sc" ] || fail "the screen configuration was not written"
kill -0 "$player_pid" 2>/dev/null || fail "the player ended"
echo "Parameters Setting opened and closed from the player's menu"
