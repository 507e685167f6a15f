#!/usr/bin/env bash
# The frame under the real pointer: the real Tarnwell.exe decorates the real
# Notepad, xdotool drives the pointer on the harness's display, and
# tw_probe.exe reads the windows' state back.
# Usage: mouse_test.sh TARGET BINDIR (working directory BINDIR, Wine
# environment inherited from the harness).
set -u

source "$(dirname "${BASH_SOURCE[0]}")/pointer-test-setup.sh"
for f in Tarnwell.exe tw_probe.exe; do [ -f "$f" ] || { echo "$BINDIR/$f is missing"; exit 1; }; done

# Where Notepad is put before each scenario: clear of the screen's edges.
HOME_X=100 HOME_Y=100 HOME_W=500 HOME_H=350
# Row of the top edge window at which the pointer grabs it to move Notepad,
# and one in the top rows (0 to 9) that resize it from the top instead.
MOVE_ROW=20 RESIZE_ROW=5
# Caption buttons, as offsets from the right end of the top edge picture
# (one column wider than the top edge window), all from row 13, 16 rows high.
MIN_OFFSET=-113 MIN_WIDTH=28
MAX_OFFSET=-85 MAX_WIDTH=26
CLOSE_OFFSET=-59 CLOSE_WIDTH=43
BUTTON_TOP=13 BUTTON_HEIGHT=16
# The glow window stands 10 px left of and 9 px above its button.
GLOW_DX=-10 GLOW_DY=-9
# Wine's window menu in a default prefix: a 3 px border, 17 px a text item;
# Minimize is the fourth item (Restore, Move, Size, Minimize, ...).
MENU_BORDER=3 MENU_ITEM=17 MENU_MINIMIZE_INDEX=3
# A spot of bare desktop, far from every window.
DESKTOP_X=1200 DESKTOP_Y=980

TW_PID=""        # the Tarnwell.exe this script started (Unix process)
NP_HWND=""       # the Notepad that Tarnwell started, and its Windows process
NP_PID=""
BUTTON_HELD=""

# --- the probe ---------------------------------------------------------------

# One probe process answers every query through two pipes: starting a Wine
# process for each would cost a third of a second a query.
PIPES=$(mktemp -d)
mkfifo "$PIPES/query" "$PIPES/answer"
"$WINE" "$BINDIR/tw_probe.exe" serve <"$PIPES/query" >"$PIPES/answer" 2>/dev/null &
PROBE_PID=$!
exec 7>"$PIPES/query" 8<"$PIPES/answer"

# probe QUERY [ARGS]: prints the answer's lines. Only one probe call may read
# at a time, and it must read the whole answer: so its output is taken with
# $(...) or a pipe into a command that reads all its input (sed -n 1p, not
# head), never with < <(...), which lets the script run on while it reads.
probe() {
    local line
    echo "$*" >&7
    while IFS= read -r -t 10 line <&8; do
        line=${line%$'\r'}
        [ "$line" = end ] && return 0
        printf '%s\n' "$line"
    done
    echo "the probe did not answer '$*'" >&2
    return 1
}

cleanup() {
    [ -n "$BUTTON_HELD" ] && xdotool mouseup "$BUTTON_HELD"
    if [ -n "$NP_PID" ] && kill -0 "$PROBE_PID" 2>/dev/null; then
        [ "$(probe process "$NP_PID")" = running ] && probe kill "$NP_PID" >/dev/null
    fi
    # Closed as a user closes it, which removes its hook at once; under Wine
    # the hook of a killed program stays in force for a while and reports
    # every event twice to the next program a test starts.
    if [ -n "$TW_PID" ]; then
        if kill -0 "$PROBE_PID" 2>/dev/null && [ "$(probe quit)" = ok ]; then
            for _ in $(seq 50); do kill -0 "$TW_PID" 2>/dev/null || break; sleep 0.1; done
        fi
        kill "$TW_PID" 2>/dev/null
        wait "$TW_PID" 2>/dev/null
    fi
    exec 7>&- 8<&-
    kill "$PROBE_PID" 2>/dev/null
    wait "$PROBE_PID" 2>/dev/null
    rm -rf "$PIPES"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# --- helpers -----------------------------------------------------------------

# NOW := milliseconds on the wall clock, read without starting a process.
tick() { NOW=$(( ${EPOCHREALTIME//[.,]/} / 1000 )); }

# wait_until MS COMMAND...: polls COMMAND until it succeeds or MS milliseconds passed.
wait_until() {
    tick; local limit=$(( NOW + $1 )); shift
    until "$@"; do
        tick; [ "$NOW" -lt "$limit" ] || return 1
        sleep 0.1
    done
}

notepad_rect() { probe rect "$NP_HWND"; }
notepad_state() { probe state "$NP_HWND"; }   # visible iconic zoomed showCmd
rect_is() { [ "$(notepad_rect)" = "$1" ]; }
state_is() { [ "$(notepad_state)" = "$1" ]; }
minimised() { [ "$(notepad_state | cut -d' ' -f2)" = 1 ]; }
edges_text() { probe edges "$NP_HWND" | tr '\n' ';'; }
frame_follows() { [ "$(probe edges "$NP_HWND" | awk '$6 == 1' | wc -l)" = 4 ]; }
shown_frames() { probe frames | awk '$6 == 1'; }
menu_open() { [ -n "$(probe menus)" ]; }
menu_closed() { [ -z "$(probe menus)" ]; }
# The shown topmost frame window, left top right bottom: the glow of a hot
# button. Empty when there is none.
glow_rect() { probe frames | awk '$6 == 1 && $7 == 1 && !seen { print $2, $3, $4, $5; seen = 1 }'; }
no_glow() { [ -z "$(glow_rect)" ]; }
glow_at() { local g; g=$(glow_rect); [ "${g% * *}" = "$1" ]; }

# Reads the top edge window's place into EX EY and the width of the picture
# composed for it (the window's width + 1) into EW.
read_top_edge() {
    local e r b found
    read -r e EX EY r b found <<<"$(probe edges "$NP_HWND" | sed -n 1p)"
    EW=$(( r - EX + 1 ))
    [ "$found" = 1 ]
}
# Screen point on the plain top edge, clear of the icon, text end and buttons.
title_x() { echo $(( EX + EW / 3 )); }

# Screen point at the middle of a caption button: button_point OFFSET WIDTH.
button_point() {
    BX=$(( EX + EW + $1 + $2 / 2 ))
    BY=$(( EY + BUTTON_TOP + BUTTON_HEIGHT / 2 ))
}

# The frame handles at most one pointer move per 40 ms, program-wide, and
# drops the others. Moves sent faster than a busy machine handles them can
# reach it in a bunch and be lost, so every helper below waits for the
# effect of a move before it relies on the next.
point() { xdotool mousemove "$1" "$2"; sleep 0.06; }
press() { xdotool mousedown "$1"; BUTTON_HELD=$1; sleep 0.06; }
release() { xdotool mouseup "$1"; BUTTON_HELD=""; sleep 0.06; }

# hover_until MS X Y COMMAND...: rests the pointer on (X, Y), moving it off
# and back by a pixel until COMMAND succeeds or MS milliseconds passed.
hover_until() {
    tick; local limit=$(( NOW + $1 )) x=$2 y=$3; shift 3
    while :; do
        point $(( x - 1 )) "$y"
        point "$x" "$y"
        wait_until 500 "$@" && return 0
        tick; [ "$NOW" -lt "$limit" ] || return 1
    done
}

# drag X Y DX DY STEPS DL DT DR DB: presses the left button at (X, Y) and moves
# the pointer STEPS times by (DX, DY); after each step Notepad's rectangle
# must have changed by (DL, DT, DR, DB) once more. The frame places the
# window from where the pointer is, not from how far the last handled move
# went, so a step that was dropped is sent again by a one-pixel detour. The
# last step must hold for a moment before the release.
drag() {
    local x=$1 y=$2 dx=$3 dy=$4 n=$5 dl=$6 dt=$7 dr=$8 db=$9 l t r b i try want px py
    read -r l t r b <<<"$(notepad_rect)"
    xdotool mousemove "$x" "$y"
    sleep 0.2
    press 1
    for (( i = 1; i <= n; ++i )); do
        px=$(( x + dx * i )) py=$(( y + dy * i ))
        want="$(( l + dl * i )) $(( t + dt * i )) $(( r + dr * i )) $(( b + db * i ))"
        point "$px" "$py"
        for (( try = 0; try < 4; ++try )); do
            wait_until 2000 rect_is "$want" && { [ "$i" -lt "$n" ] || { sleep 0.3; rect_is "$want"; }; } && break
            point $(( px + 1 )) "$py"
            point "$px" "$py"
        done
        if [ "$try" = 4 ]; then
            release 1
            fail "step $i of $n (pointer from ($x, $y) to ($px, $py)): Notepad at $(notepad_rect)," \
                 "expected $want (it began at $l $t $r $b)"
            return 1
        fi
    done
    release 1
}

click_at() { xdotool mousemove "$1" "$2"; sleep 0.1; press "${3:-1}"; release "${3:-1}"; }
dismiss_menu() { menu_open && click_at "$DESKTOP_X" "$DESKTOP_Y"; wait_until 2000 menu_closed; }

# --- scenarios' frame --------------------------------------------------------

FAILS=()
PASSES=0
FAIL_MSG=""
fail() { FAIL_MSG="$*"; return 1; }

# Puts Notepad back at its home place, normal, with its frame around it and
# no caption button lit.
home() {
    dismiss_menu
    local v i z s
    read -r v i z s <<<"$(notepad_state)"
    { [ "$i" = 1 ] || [ "$z" = 1 ]; } && probe restore "$NP_HWND" >/dev/null
    probe place "$NP_HWND" "$HOME_X" "$HOME_Y" "$HOME_W" "$HOME_H" >/dev/null
    wait_until 3000 frame_follows || fail "the frame did not follow Notepad to its home place: $(edges_text)" || return 1
    read_top_edge
    hover_until 3000 "$(title_x)" $(( EY + MOVE_ROW )) no_glow ||
        fail "a glow stayed up over the plain top edge: $(glow_rect)"
}

scenario() {
    local name=$1 t0 took
    FAIL_MSG=""
    tick; t0=$NOW
    if home && "$name"; then
        PASSES=$(( PASSES + 1 ))
        tick; took=$(( (NOW - t0) / 100 ))
        echo "PASS $name ($(( took / 10 )).$(( took % 10 )) s)"
    else
        FAILS+=("$name")
        echo "FAIL $name: $FAIL_MSG"
    fi
}

start_program() {
    [ -z "$(probe windows TZephlux)" ] || fail "another Tarnwell control window is already open" || return 1
    local before hwnd pid
    before=$(probe windows Notepad | awk '{ print $2 }')
    "$WINE" Tarnwell.exe </dev/null >/dev/null 2>&1 &
    TW_PID=$!
    wait_until 15000 eval '[ -n "$(probe windows TZephlux)" ]' || fail "no control window within 15 s" || return 1
    # The control window can be listed before its button exists (slow under emulation).
    wait_until 15000 eval '[ "$(probe start)" = ok ]' || fail "the control window has no start button" || return 1
    find_new_notepad() {
        while read -r hwnd pid; do
            [ -n "$pid" ] || continue
            grep -qx "$pid" <<<"$before" && continue
            NP_HWND=$hwnd NP_PID=$pid
            return 0
        done <<<"$(probe windows Notepad)"
        return 1
    }
    wait_until 20000 find_new_notepad || fail "no Notepad appeared within 20 s of the start button" || return 1
    wait_until 10000 frame_follows || fail "Notepad got no frame within 10 s: $(edges_text)"
}

# --- scenarios ---------------------------------------------------------------

# A drag from below the top rows of the top edge moves Notepad by the
# pointer's travel, and the frame follows.
drag_title_moves() {
    drag "$(title_x)" $(( EY + MOVE_ROW )) 20 12 5 20 12 20 12 || return 1
    wait_until 2000 frame_follows || fail "the frame did not follow: $(edges_text)"
}

# resize_case NAME X Y DX DY DL DT DR DB: a three-step drag from (X, Y) must
# change Notepad's rectangle by (DL, DT, DR, DB) a step; the frame follows,
# and the region that cuts the caption away keeps its margins to the right
# and bottom sides at the new size.
resize_case() {
    local name=$1 l t r b rl rt rr rb
    read -r l t r b <<<"$(notepad_rect)"
    read -r rl rt rr rb <<<"$(probe region "$NP_HWND")"
    local right_margin=$(( r - l - rr )) bottom_margin=$(( b - t - rb ))
    shift
    drag "$1" "$2" "$3" "$4" 3 "$5" "$6" "$7" "$8" || { FAIL_MSG="$name: $FAIL_MSG"; return 1; }
    wait_until 2000 frame_follows || fail "$name: the frame did not follow: $(edges_text)" || return 1
    read -r l t r b <<<"$(notepad_rect)"
    read -r rl rt rr rb <<<"$(probe region "$NP_HWND")"
    [ $(( r - l - rr )) = "$right_margin" ] && [ $(( b - t - rb )) = "$bottom_margin" ] ||
        fail "$name: region box $rl $rt $rr $rb for a window of $(( r - l )) x $(( b - t ));" \
             "right and bottom margins $(( r - l - rr )), $(( b - t - rb )), were $right_margin, $bottom_margin"
}

# The top rows of the top edge move only Notepad's top side.
drag_top_rows_resizes() { resize_case "top rows" "$(title_x)" $(( EY + RESIZE_ROW )) 0 -20 0 -20 0 0; }

drag_left_edge_resizes() {
    local l t r b; read -r l t r b <<<"$(notepad_rect)"
    resize_case "left edge" $(( l - 7 )) $(( (t + b) / 2 )) -20 0 -20 0 0 0
}

drag_right_edge_resizes() {
    local l t r b; read -r l t r b <<<"$(notepad_rect)"
    resize_case "right edge" $(( r + 5 )) $(( (t + b) / 2 )) 20 0 0 0 20 0
}

drag_bottom_edge_resizes() {
    local l t r b; read -r l t r b <<<"$(notepad_rect)"
    resize_case "bottom edge" $(( (l + r) / 2 )) $(( b + 6 )) 0 20 0 0 0 20
}

# Each caption button under the pointer shows its glow, a topmost frame
# window 10 px left of and 9 px above the button; the pointer on the plain
# top edge takes it away.
hover_shows_glow() {
    local button name offset width want
    for button in "minimise $MIN_OFFSET $MIN_WIDTH" "maximise $MAX_OFFSET $MAX_WIDTH" "close $CLOSE_OFFSET $CLOSE_WIDTH"; do
        read -r name offset width <<<"$button"
        button_point "$offset" "$width"
        want="$(( EX + EW + offset + GLOW_DX )) $(( EY + BUTTON_TOP + GLOW_DY ))"
        hover_until 3000 "$BX" "$BY" glow_at "$want" ||
            fail "over the $name button at ($BX, $BY): no topmost glow with its top left at $want;" \
                 "shown frame windows (hwnd l t r b shown topmost exstyle): $(shown_frames | tr '\n' ';')" || return 1
        hover_until 3000 "$(title_x)" $(( EY + MOVE_ROW )) no_glow ||
            fail "the $name glow stayed after the pointer left the button: $(glow_rect)" || return 1
    done
}

# A press on close released off the button does nothing.
press_released_elsewhere() {
    local rect state
    rect=$(notepad_rect) state=$(notepad_state)
    button_point "$CLOSE_OFFSET" "$CLOSE_WIDTH"
    xdotool mousemove "$BX" "$BY"
    sleep 0.1
    press 1
    point $(( BX - 60 )) "$BY"
    point "$(title_x)" $(( EY + MOVE_ROW ))
    point "$(title_x)" $(( EY + 120 ))
    release 1
    sleep 0.5
    [ "$(probe process "$NP_PID")" = running ] && state_is "$state" && rect_is "$rect" ||
        fail "Notepad changed: process $(probe process "$NP_PID"), state '$(notepad_state)' (was '$state')," \
             "rect '$(notepad_rect)' (was '$rect')"
}

click_minimise() {
    button_point "$MIN_OFFSET" "$MIN_WIDTH"
    click_at "$BX" "$BY"
    wait_until 3000 minimised ||
        fail "Notepad not minimised by a click at ($BX, $BY): state (visible iconic zoomed showCmd) $(notepad_state)"
}

# Maximise, then restore from the button's place on the maximised frame.
click_maximise_and_restore() {
    local rect; rect=$(notepad_rect)
    button_point "$MAX_OFFSET" "$MAX_WIDTH"
    click_at "$BX" "$BY"
    wait_until 3000 state_is "1 0 1 3" ||
        fail "Notepad not maximised by a click at ($BX, $BY): state (visible iconic zoomed showCmd) $(notepad_state)" ||
        return 1
    wait_until 2000 frame_follows || fail "the frame did not follow the maximised Notepad: $(edges_text)" || return 1
    read_top_edge
    button_point "$MAX_OFFSET" "$MAX_WIDTH"
    click_at "$BX" "$BY"
    wait_until 3000 state_is "1 0 0 1" ||
        fail "Notepad not restored by a second click at ($BX, $BY): state $(notepad_state)" || return 1
    rect_is "$rect" || fail "restored to $(notepad_rect), was $rect"
}

# open_window_menu: a left click on the plain top edge, which brings Notepad
# to the front as its own caption would, then a right click at the same
# place (MX, MY); reads the menu's rectangle into ML MT MR MB.
open_window_menu() {
    MX=$(title_x) MY=$(( EY + MOVE_ROW ))
    click_at "$MX" "$MY" 1
    wait_until 2000 eval '[ "$(probe foreground | cut -d" " -f1)" = "$NP_HWND" ]' ||
        fail "a left click on the top edge left '$(probe foreground)' in front, not Notepad" || return 1
    click_at "$MX" "$MY" 3
    wait_until 3000 menu_open || fail "no menu after a right click at ($MX, $MY)" || return 1
    read -r ML MT MR MB <<<"$(probe menus | sed -n 1p)"
}

window_menu_at_pointer() {
    open_window_menu || return 1
    [ "$ML $MT" = "$MX $MY" ] || fail "menu at $ML $MT $MR $MB, the right click was at ($MX, $MY)"
}

# Where keys went when they missed the menu: the foreground window and
# Notepad's text. The menu scenarios empty that text again afterwards, so
# that the close at the end meets no question about saving.
key_evidence() { echo "foreground window (hwnd class pid) $(probe foreground), Notepad's text $(probe text "$NP_HWND")"; }

window_menu_escape() {
    local rect state closed=yes evidence
    rect=$(notepad_rect) state=$(notepad_state)
    open_window_menu || return 1
    xdotool key Escape
    wait_until 1500 menu_closed || closed=no
    evidence=$(key_evidence)
    dismiss_menu
    probe clean "$NP_HWND" >/dev/null
    [ "$closed" = yes ] || fail "Escape did not close the menu (still open at $ML $MT $MR $MB); $evidence" || return 1
    state_is "$state" && rect_is "$rect" ||
        fail "Notepad changed: state '$(notepad_state)' (was '$state'), rect '$(notepad_rect)' (was '$rect')"
}

window_menu_keyboard() {
    local done=yes stayed="" evidence
    open_window_menu || return 1
    xdotool key n    # Mi&nimize
    wait_until 2000 minimised || done=no
    menu_open && stayed=" and the menu stayed open"
    evidence=$(key_evidence)
    dismiss_menu
    probe clean "$NP_HWND" >/dev/null
    [ "$done" = yes ] || fail "the key n (Mi&nimize) left Notepad in state $(notepad_state)$stayed; $evidence"
}

window_menu_pointer() {
    open_window_menu || return 1
    local x=$(( ML + 30 )) y=$(( MT + MENU_BORDER + MENU_ITEM * MENU_MINIMIZE_INDEX + MENU_ITEM / 2 ))
    click_at "$x" "$y"
    wait_until 3000 minimised ||
        fail "a click on Minimize at ($x, $y) in the menu at $ML $MT $MR $MB left Notepad in state $(notepad_state)"
}

# Last: close ends Notepad, and its frame goes with it.
click_close() {
    probe clean "$NP_HWND" >/dev/null
    button_point "$CLOSE_OFFSET" "$CLOSE_WIDTH"
    click_at "$BX" "$BY"
    wait_until 5000 eval '[ "$(probe process "$NP_PID")" = ended ]' ||
        fail "Notepad still runs after a click on close at ($BX, $BY): window '$(notepad_rect)'" || return 1
    wait_until 5000 eval '[ -z "$(shown_frames)" ]' ||
        fail "frame windows still shown after Notepad closed: $(shown_frames | tr '\n' ';')"
}

# --- run ---------------------------------------------------------------------

SCENARIOS=(drag_title_moves drag_top_rows_resizes drag_left_edge_resizes drag_right_edge_resizes
           drag_bottom_edge_resizes hover_shows_glow press_released_elsewhere click_minimise
           click_maximise_and_restore window_menu_at_pointer window_menu_escape window_menu_keyboard
           window_menu_pointer click_close)
tick; started=$NOW
if ! start_program; then
    echo "FAIL start-up: $FAIL_MSG"
    exit 1
fi
for s in "${SCENARIOS[@]}"; do
    scenario "$s"
done
tick; took=$(( (NOW - started) / 1000 ))
echo "mouse_test: $PASSES passed, ${#FAILS[@]} failed${FAILS:+ (${FAILS[*]})} in $took s"
# A scenario cut short by a shell error counts neither way: that fails too.
[ $(( PASSES + ${#FAILS[@]} )) = ${#SCENARIOS[@]} ] ||
    { echo "FAIL: only $(( PASSES + ${#FAILS[@]} )) of ${#SCENARIOS[@]} scenarios ran to the end"; exit 1; }
[ ${#FAILS[@]} = 0 ]
