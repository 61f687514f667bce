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
answer_questions() {  # answer_questions <seconds>: every question shown meanwhile gets its default button
    for ((i = 0; i < $1 * 4; i++)); do
        local id
        id=$(xdotool search --onlyvisible --name "^Prompt" 2>/dev/null | head -1)
        if [ -n "$id" ]; then xdotool windowfocus --sync "$id" >/dev/null 2>&1; xdotool key Return; fi
        sleep 0.25
    done
    # The window takes the keys again, with the focus where it was.
    xdotool windowfocus --sync "$config" >/dev/null 2>&1
}
wait_window() {  # wait_window <name pattern> <seconds>: the id of a visible window, or nothing
    for ((i = 0; i < $2 * 4; i++)); do
        local id
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
        [ -n "$id" ] && { echo "$id"; return; }
        sleep 0.25
    done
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
answer_questions 6
tabs shift+Tab 8
# Screen 1's scan page: the scan list, then Send.
xdotool key Down; sleep 0.4
tabs Tab 7; xdotool key space
answer_questions 4
tabs shift+Tab 7
# The display-parameter page (past the connection page): Send.
xdotool key Down; sleep 0.4; xdotool key Down; sleep 0.4
tabs Tab 6; xdotool key space
answer_questions 4
# Whatever was written before, closing the window writes the configuration anew.
rm -f "$work/home/Config/ScreenList.sc"
xdotool windowfocus --sync "$config" >/dev/null 2>&1
xdotool key Escape
question=$(wait_window "^Prompt" 10)
[ -n "$question" ] || fail "closing did not ask to save to the receiving cards"
xdotool windowfocus --sync "$question" >/dev/null 2>&1; xdotool key Return  # Yes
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
