#!/usr/bin/env bash
# The frame of the window in front shows the active look, every other frame
# the inactive one: with two framed Notepads, each brought to the front in
# turn by the real pointer and by a program, another program and the control
# window in front, and a Notepad's Find dialog opened and closed. The look is
# read off the screen by the probe: the opacity the left edge shows with, the
# title glass's opacity and the colour of the close button.
# Usage: active_frame_test.sh TARGET BINDIR (working directory BINDIR, Wine
# environment inherited from the harness).
set -u

source "$(dirname "${BASH_SOURCE[0]}")/framed-notepad.sh"

# Side by side in the top part of the screen, clear of the control window and
# the shutdown dialog in its middle: the left edge of each frame stands over
# the bare desktop, against which its opacity is read.
HOME_X=60 HOME_Y=60 HOME_W=500 HOME_H=330
SECOND_X=660
# Where the other program and the Find dialog are put: below the middle, away
# from both frames.
ASIDE_X=300 ASIDE_Y=660

NP2_HWND="" NP2_PID=""        # the second Notepad, started by this test
OTHER_HWND="" OTHER_PID=""    # a program of another kind
FIND_HWND=""

end_own_programs() {
    local pid
    for pid in $NP2_PID $OTHER_PID; do
        [ "$(probe process "$pid")" = running ] && probe kill "$pid" >/dev/null
    done
}
trap 'end_own_programs; cleanup' EXIT

# look HWND: active, inactive or unclear, as the frame of HWND shows.
look() { probe look "$1" | awk '{ print $4 }'; }
look_text() { echo "$1: $(probe look "$1")"; }
# looks_are "HWND WANT" ...: every frame shows the look wanted.
looks_are() {
    local pair hwnd want
    for pair in "$@"; do
        read -r hwnd want <<<"$pair"
        [ "$(look "$hwnd")" = "$want" ] || return 1
    done
}
# expect_looks WHAT "HWND WANT" ...: waits for the looks, or fails saying
# what each frame showed (edge opacity, glass opacity, close button redness).
expect_looks() {
    local what=$1 pair hwnd report=""
    shift
    wait_until 10000 looks_are "$@" && return 0
    for pair in "$@"; do
        read -r hwnd _ <<<"$pair"
        report+="$(look_text "$hwnd"); "
    done
    fail "$what: wanted $*; the frames show (edge glass red look) $report" \
         "foreground (hwnd class pid) $(probe foreground)"
}

framed_at() { [ "$(probe edges "$1" | awk '$6 == 1' | wc -l)" = 4 ]; }
window_of() { probe windows "$1" | awk -v p="$2" '$2 == p { print $1; exit }'; }
visible() { [ "$(probe state "$1" | cut -d' ' -f1)" = 1 ]; }
in_front() { [ "$(probe foreground | cut -d' ' -f1)" = "$1" ]; }
bring_front() { [ "$(probe front "$1")" = ok ] || fail "$1 could not be brought to the front"; }

# --- scenarios ---------------------------------------------------------------

# The second Notepad, beside the first, framed.
second_notepad() {
    NP2_PID=$(probe open notepad.exe)
    [ "$NP2_PID" != failed ] || { NP2_PID=""; fail "the second Notepad could not be started"; return 1; }
    wait_until 20000 eval 'NP2_HWND=$(window_of Notepad "$NP2_PID"); [ -n "$NP2_HWND" ] && visible "$NP2_HWND"' ||
        fail "the second Notepad showed no window" || return 1
    probe place "$NP2_HWND" "$SECOND_X" "$HOME_Y" "$HOME_W" "$HOME_H" >/dev/null
    wait_until 10000 framed_at "$NP2_HWND" ||
        fail "the second Notepad got no frame: $(probe edges "$NP2_HWND" | tr '\n' ';')" || return 1
    # Framing it took the front from none: the new Notepad has it, not a
    # window of its frame, and its frame alone shows active.
    in_front "$NP2_HWND" || fail "with the second Notepad framed, $(probe foreground) is in front" || return 1
    expect_looks "the second Notepad new" "$NP_HWND inactive" "$NP2_HWND active"
}

# A click into each Notepad's text brings it to the front, as a user does it.
pointer_activates_each() {
    click_at $(( HOME_X + HOME_W / 2 )) $(( HOME_Y + HOME_H / 2 ))
    expect_looks "the first clicked" "$NP_HWND active" "$NP2_HWND inactive" || return 1
    click_at $(( SECOND_X + HOME_W / 2 )) $(( HOME_Y + HOME_H / 2 ))
    expect_looks "the second clicked" "$NP_HWND inactive" "$NP2_HWND active" || return 1
    click_at $(( HOME_X + HOME_W / 2 )) $(( HOME_Y + HOME_H / 2 ))
    expect_looks "the first clicked again" "$NP_HWND active" "$NP2_HWND inactive"
}

# A program brings each to the front in turn.
program_activates_each() {
    bring_front "$NP2_HWND" || return 1
    expect_looks "the second in front" "$NP_HWND inactive" "$NP2_HWND active" || return 1
    bring_front "$NP_HWND" || return 1
    expect_looks "the first in front" "$NP_HWND active" "$NP2_HWND inactive"
}

# A program of another kind in front, and then the control window: no
# Notepad is in front, and no frame shows active.
others_in_front() {
    local control
    OTHER_PID=$(probe open tw_target.exe Other)
    [ "$OTHER_PID" != failed ] || { OTHER_PID=""; fail "the other program could not be started"; return 1; }
    # A new program's window comes to the front as it shows.
    wait_until 15000 eval 'OTHER_HWND=$(window_of TarnwellTestTarget "$OTHER_PID"); [ -n "$OTHER_HWND" ] &&
                           visible "$OTHER_HWND" && in_front "$OTHER_HWND"' ||
        fail "the other program showed no window in front; foreground $(probe foreground)" || return 1
    probe place "$OTHER_HWND" "$ASIDE_X" "$ASIDE_Y" 400 200 >/dev/null
    expect_looks "another program in front" "$NP_HWND inactive" "$NP2_HWND inactive" || return 1
    bring_front "$NP_HWND" || return 1
    expect_looks "the first in front" "$NP_HWND active" "$NP2_HWND inactive" || return 1
    bring_front "$OTHER_HWND" || return 1
    expect_looks "the other program in front again" "$NP_HWND inactive" "$NP2_HWND inactive" || return 1
    bring_front "$NP2_HWND" || return 1
    expect_looks "the second in front" "$NP_HWND inactive" "$NP2_HWND active" || return 1
    read -r control _ <<<"$(probe windows TZephlux | sed -n 1p)"
    bring_front "$control" || return 1
    expect_looks "the control window in front" "$NP_HWND inactive" "$NP2_HWND inactive" || return 1
    # Ended, so that no window of it is there to take the front later.
    probe kill "$OTHER_PID" >/dev/null
    OTHER_PID=""
}

# Ctrl+F in the first Notepad opens its Find dialog, which has a frame of its
# own: the dialog's frame shows active, its Notepad's inactive; Escape closes
# it, and its Notepad shows active again.
find_dialog_in_front() {
    local l t r b
    click_at $(( HOME_X + HOME_W / 2 )) $(( HOME_Y + HOME_H / 2 ))
    expect_looks "the first clicked" "$NP_HWND active" "$NP2_HWND inactive" || return 1
    xdotool key ctrl+f
    wait_until 10000 eval 'FIND_HWND=$(window_of "#32770" "$NP_PID"); [ -n "$FIND_HWND" ] && visible "$FIND_HWND"' ||
        fail "Ctrl+F opened no Find dialog; foreground $(probe foreground)" || return 1
    read -r l t r b <<<"$(probe rect "$FIND_HWND")"
    probe place "$FIND_HWND" "$ASIDE_X" "$ASIDE_Y" $(( r - l )) $(( b - t )) >/dev/null
    wait_until 10000 framed_at "$FIND_HWND" ||
        fail "the Find dialog got no frame: $(probe edges "$FIND_HWND" | tr '\n' ';')" || return 1
    in_front "$FIND_HWND" || fail "with the Find dialog framed, $(probe foreground) is in front" || return 1
    expect_looks "the Find dialog in front" "$FIND_HWND active" "$NP_HWND inactive" "$NP2_HWND inactive" || return 1
    xdotool key Escape
    wait_until 10000 eval '! visible "$FIND_HWND"' || fail "Escape left the Find dialog open" || return 1
    expect_looks "the Find dialog closed" "$NP_HWND active" "$NP2_HWND inactive"
}

# --- run ---------------------------------------------------------------------

run_scenarios active_frame_test \
    second_notepad pointer_activates_each program_activates_each others_in_front find_dialog_in_front
