# Sourced by the pointer tests that drive a framed Notepad: the real
# Tarnwell.exe decorates the real Notepad it starts, xdotool drives the pointer
# on the harness's display, and tw_probe.exe, started once, reads the windows'
# state back. Gives the probe, the waits, the pointer helpers and the frame of
# named scenarios, each begun with Notepad at its home place.
# Usage: source it with the test's TARGET BINDIR arguments, define the
# scenarios, then run_scenarios NAME SCENARIO...
# shellcheck shell=bash

source "$(dirname "${BASH_SOURCE[0]}")/pointer-test-setup.sh"
for f in Tarnwell.exe tw_probe.exe; do [ -f "$f" ] || { echo "$BINDIR/$f is missing"; exit 1; }; done

# Where Notepad is put before each scenario: clear of the screen's edges.
HOME_X=100 HOME_Y=100 HOME_W=500 HOME_H=350
# Row of the top edge window at which the pointer grabs it to move Notepad,
# and one in the top rows (0 to 9) that resize it from the top instead.
MOVE_ROW=20 RESIZE_ROW=5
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

# holds MS COMMAND...: COMMAND goes on succeeding, polled, for MS milliseconds:
# what must not happen has had its chance to.
holds() {
    tick; local limit=$(( NOW + $1 )); shift
    while "$@"; do
        tick; [ "$NOW" -lt "$limit" ] || return 0
        sleep 0.1
    done
    return 1
}

notepad_rect() { probe rect "$NP_HWND"; }
notepad_state() { probe state "$NP_HWND"; }   # visible iconic zoomed showCmd
rect_is() { [ "$(notepad_rect)" = "$1" ]; }
state_is() { [ "$(notepad_state)" = "$1" ]; }
minimised() { [ "$(notepad_state | cut -d' ' -f2)" = 1 ]; }
zoomed() { [ "$(notepad_state | cut -d' ' -f3)" = 1 ]; }
restored() { [ "$(notepad_state | cut -d' ' -f2,3)" = "0 0" ]; }
edges_text() { probe edges "$NP_HWND" | tr '\n' ';'; }
frame_follows() { [ "$(probe edges "$NP_HWND" | awk '$6 == 1' | wc -l)" = 4 ]; }
shown_frames() { probe frames | awk '$6 == 1'; }
menu_open() { [ -n "$(probe menus)" ]; }
menu_closed() { [ -z "$(probe menus)" ]; }
# The shown topmost frame window, left top right bottom: the glow of a hot
# button. Empty when there is none.
glow_rect() { probe frames | awk '$6 == 1 && $7 == 1 && !seen { print $2, $3, $4, $5; seen = 1 }'; }
no_glow() { [ -z "$(glow_rect)" ]; }

# Reads the top edge window's place into EX EY and the width of the picture
# composed for it (the window's width + 1) into EW; and where that picture
# lies on the screen into PX PY, its width + 1 into PW: a maximised window's
# top edge shows only part of it, the same as EX EY EW otherwise.
read_top_edge() {
    local e r b found pw
    read -r e EX EY r b found <<<"$(probe edges "$NP_HWND" | sed -n 1p)"
    EW=$(( r - EX + 1 ))
    read -r PX PY pw <<<"$(probe picture "$NP_HWND")"
    PW=$(( pw + 1 ))
    [ "$found" = 1 ]
}
# Screen point on the plain top edge, clear of the icon, text end and buttons.
title_x() { echo $(( EX + EW / 3 )); }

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

click_at() { xdotool mousemove "$1" "$2"; sleep 0.1; press "${3:-1}"; release "${3:-1}"; }
double_click() {
    xdotool mousemove "$1" "$2"
    sleep 0.2
    xdotool click --repeat 2 --delay 80 1
    sleep 0.1
}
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
    wait_until 3000 frame_follows ||
        fail "the frame did not follow Notepad to its home place: $(edges_text)" \
             "frame windows (hwnd l t r b shown topmost exstyle): $(probe frames | tr '\n' ';')" || return 1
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
    # The control window can be found before its buttons are made, and before it shows.
    wait_until 15000 eval '[ "$(probe start)" = ok ]' || fail "the control window shows no start button" || return 1
    find_new_notepad() {
        while read -r hwnd pid; do
            [ -n "$pid" ] || continue
            grep -qx "$pid" <<<"$before" && continue
            NP_HWND=$hwnd NP_PID=$pid
            return 0
        done <<<"$(probe windows Notepad)"
        return 1
    }
    wait_until 20000 find_new_notepad ||
        fail "no Notepad appeared within 20 s of the start button (the button: $(probe startstate);" \
             "Notepad windows: $(probe windows Notepad | tr '\n' ';'))" || return 1
    wait_until 10000 frame_follows || fail "Notepad got no frame within 10 s: $(edges_text)" || return 1
    [ "${NOTEPAD_BITS:-}" = 32 ] && { switch_to_notepad32 || return 1; }
    return 0
}

# NOTEPAD_BITS=32 (64-bit package): the scenarios drive a 32-bit Notepad,
# framed through tarnwell32.exe, in place of the one the program launched,
# which is ended once the 32-bit one shows. The 32-bit Notepad opens at the
# last Notepad's place, where a frame of the other may still stand: it counts
# as framed only with its caption cut and one frame shown.
switch_to_notepad32() {
    local launched=$NP_PID pid hwnd
    pid=$(probe open 'C:\windows\syswow64\notepad.exe')
    [ -n "$pid" ] && [ "$pid" != failed ] || fail "the 32-bit Notepad could not be started" || return 1
    find_notepad32() {
        hwnd=$(probe windows Notepad | awk -v p="$pid" '$2 == p { print $1; exit }')
        [ -n "$hwnd" ]
    }
    wait_until 40000 find_notepad32 || fail "the 32-bit Notepad showed no window within 40 s" || return 1
    [ "$(probe kill "$launched")" = ok ] || fail "the Notepad the program launched could not be ended" || return 1
    NP_HWND=$hwnd NP_PID=$pid
    caption_cut() { [ "$(probe region "$NP_HWND")" != none ]; }
    one_frame() { [ "$(shown_frames | wc -l)" = 5 ]; }
    wait_until 20000 eval 'frame_follows && caption_cut && one_frame' ||
        fail "the 32-bit Notepad got no frame within 20 s: $(edges_text), region $(probe region "$NP_HWND")"
}

# run_scenarios NAME SCENARIO...: starts the program, runs each scenario and
# reports; the script's status is that of the whole run.
run_scenarios() {
    local name=$1 started took s; shift
    tick; started=$NOW
    if ! start_program; then
        echo "FAIL start-up: $FAIL_MSG"
        exit 1
    fi
    for s in "$@"; do
        scenario "$s"
    done
    tick; took=$(( (NOW - started) / 1000 ))
    echo "$name: $PASSES passed, ${#FAILS[@]} failed${FAILS:+ (${FAILS[*]})} in $took s"
    # A scenario cut short by a shell error counts neither way: that fails too.
    [ $(( PASSES + ${#FAILS[@]} )) = $# ] ||
        { echo "FAIL: only $(( PASSES + ${#FAILS[@]} )) of $# scenarios ran to the end"; exit 1; }
    [ ${#FAILS[@]} = 0 ] || exit 1
}
