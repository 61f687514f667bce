#!/usr/bin/env bash
# The player, with the configuration library beside it and the controller simulator as its serial
# port, opens "Parameters Setting" from Setup > Screen Options after the administrator password, walks
# every page of its tree, searches the send card, sends screen 1's scan settings and display
# parameters, and closes with Escape, answering the save-to-flash question yes: the cards took the
# settings and saved them, and the screen configuration is written with the send card's type.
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
# Every wait below is bounded by the clock (bash's SECONDS), never by a count of passes, and waits for
# what it waits for rather than for a fixed time: on a loaded machine each pass (an xdotool search)
# and each search or send takes longer.
wait_window() {  # wait_window <name pattern> <seconds>: the id of a visible window, or nothing
    local until=$((SECONDS + $2))
    while :; do
        local id
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
        [ -n "$id" ] && { echo "$id"; return; }
        [ "$SECONDS" -lt "$until" ] || return
        sleep 0.25
    done
}
wait_for() {  # wait_for <seconds> <command...>: until the command succeeds; its last status
    local until=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$until" ] || return 1
        sleep 0.25
    done
}
window_gone() { [ -z "$(xdotool search --onlyvisible --name "$1" 2>/dev/null)" ]; }
taken() { [ -f "$work/requests" ] && wc -l <"$work/requests" || echo 0; }
# settle <seconds>: every question gets its default button until the cards have had nothing asked of
# them for two seconds with no question shown (the search or send has ended), within the time limit;
# the simulator keeps its request log up to date while it runs. A search or send started while the
# last one still runs would be turned away ("Is communication, please try again later!").
settle() {
    local until=$((SECONDS + $1)) count quiet_from=$SECONDS last
    last=$(taken)
    while [ "$SECONDS" -lt "$until" ]; do
        local id
        id=$(xdotool search --onlyvisible --name "^Prompt" 2>/dev/null | head -1)
        if [ -n "$id" ]; then
            xdotool windowfocus --sync "$id" >/dev/null 2>&1; xdotool key Return
            quiet_from=$SECONDS
        fi
        count=$(taken)
        [ "$count" != "$last" ] && { last=$count; quiet_from=$SECONDS; }
        [ $((SECONDS - quiet_from)) -ge 3 ] && break
        sleep 0.25
    done
    echo "settled after $(($1 - until + SECONDS)) s at $count requests" >&2
    # The window takes the keys again, with the focus where it was.
    xdotool windowfocus --sync "$config" >/dev/null 2>&1
}

mkdir -p "$work/home" "$work/home/SmartScan/Full Color"
printf '[User]\nNumb=1\nUserName0=admin\nUserPass0=4711\n' >"$work/home/KavrinovaConfig.ini"
# The scan library as the installer left it: one 1/16 scan of a full-colour module.
{
    printf '{"MPARA":[{"Scan":16,"Conf_Num":0,"ScanName":"Outdoor P10","ScanName_Other":"Outdoor P10",'
    printf '"ModuleType":0,"Chip_ID":0,"Reserved0":0,"Chip_ID_Ord":0,"Special_Tag":0,"OE":0,"DA":1,'
    printf '"Decode":1,"RouteSeq":1,"Fold_Num":1,"M_Width":4,"M_Height":16,"Reserved1":0,"Reserved2":0,'
    printf '"Empty_Count":0,"ETABLE_LEN":0,"RowsPerChn":16,"Red_MUX":0,"Green_MUX":1,"Blue_MUX":2,'
    printf '"Black_MUX":3,"Rec_Width":128,"Rec_Height":64}],'
    printf '"SCAN_TABLE":[{"Scan_Pos":1},{"Scan_Pos":2},{"Scan_Pos":3},{"Scan_Pos":4}],'
    printf '"SCAN_TABLEYQ":[{"ScanYQ_Pos":1},{"ScanYQ_Pos":2},{"ScanYQ_Pos":3},{"ScanYQ_Pos":4}],"ROW_TABLE":['
    for ((r = 0; r < 16; r++)); do printf '%s{"Row_Ord":%d}' "$([ $r -gt 0 ] && echo ,)" $r; done
    printf '],"EMPTY_TABLE":[]}'
} >"$work/home/SmartScan/Full Color/16_0.sc"
"$sim" --cards 2 --device-tree "$work/tree" --requests "$work/requests" >"$work/sim.out" 2>&1 &
sim_pid=$!
wait_for 30 test -e "$work/tree/dev/ttySIM0" || fail "the simulator did not start"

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
# Every node of the tree shows its page, made and filled by the real library, without a crash or a
# question left open.
xdotool windowfocus --sync "$config" >/dev/null 2>&1
for ((n = 0; n < 12; n++)); do
    xdotool key Down; sleep 0.4
    kill -0 "$player_pid" 2>/dev/null || fail "the player ended on tree node $((n + 1))"
done
[ -z "$(xdotool search --onlyvisible --name "^Prompt" 2>/dev/null)" ] || fail "a question stayed open"
# The focus moves by Tab from the tree along the window's controls (screen count, OK, archive,
# read-back, scroll box) into the page shown, and back by Shift+Tab.
tabs() { for ((t = 0; t < $2; t++)); do xdotool key "$1"; sleep 0.1; done; }
# The send-device page: the send card's kind, its serial port, then "Search send/receiver card".
xdotool key Home; sleep 0.4
tabs Tab 8; xdotool key space
settle 120
tabs shift+Tab 8
# Screen 1's scan page: the scan list, then Send.
xdotool key Down; sleep 0.4
tabs Tab 7; xdotool key space
settle 120
tabs shift+Tab 7
# The display-parameter page (past the connection page): Send.
xdotool key Down; sleep 0.4; xdotool key Down; sleep 0.4
tabs Tab 6; xdotool key space
settle 120
# Whatever was written before, closing the window writes the configuration anew.
rm -f "$work/home/Config/ScreenList.sc"
# While a send is still running (a loaded machine may still be sending the display parameters) the
# window refuses to close, without a word or with a note to close it again later; so until it has
# closed, within a time limit, Escape is pressed again whenever no question is shown, and every
# question gets its default button: Yes to saving to the receiving cards, after which the window
# closes once the cards have saved (an Escape meanwhile is refused as the save runs).
asked=""
close_until=$((SECONDS + 120))
while ! window_gone "Parameters Setting" && [ "$SECONDS" -lt "$close_until" ]; do
    question=$(xdotool search --onlyvisible --name "^Prompt" 2>/dev/null | head -1)
    if [ -n "$question" ]; then
        xdotool windowfocus --sync "$question" >/dev/null 2>&1; xdotool key Return
        asked=1
    else
        xdotool windowfocus --sync "$config" >/dev/null 2>&1; xdotool key Escape
    fi
    sleep 1
done
[ -n "$asked" ] || fail "closing did not ask to save to the receiving cards"
window_gone "Parameters Setting" || fail "the window stayed open"
wait_for 30 test -f "$work/home/Config/ScreenList.sc" || fail "the screen configuration was not written"
grep -q '"Control_Type": 2818' "$work/home/Config/ScreenList.sc" || fail "the send card's type is not in the configuration"
kill -0 "$player_pid" 2>/dev/null || fail "the player ended"
# The simulator writes what it took when it ends, in order. The search reads the versions (82) of
# the multi-function cards (class 03), which nothing else reads; after it come the memory writes (60)
# of the scan and display sends to the receiving cards (class 01), and after the last write the block
# saves (81) of the close.
kill "$sim_pid"; wait "$sim_pid" 2>/dev/null; sim_pid=""
after() { awk -v pattern="$1" '{ lines[NR] = $0 } $0 ~ pattern { last = NR } END { if (last) for (i = last + 1; i <= NR; i++) print lines[i] }' "$work/requests"; }
grep -q '^[0-9a-f]* 03 82 ' "$work/requests" || fail "the search did not reach the multi-function cards"
after ' 03 82 ' | grep -q ' 01 60 ' || fail "the receiving cards took no scan or display settings after the search"
after ' 01 60 ' | grep -q ' 01 81 ' || fail "the receiving cards saved nothing to flash on closing"
echo "Parameters Setting opened from the player's menu, send card searched, settings sent, saved to flash and closed"
