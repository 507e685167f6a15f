#!/usr/bin/env bash
# A framed Notepad that stops answering (its Wine process stopped with SIGSTOP)
# must not stop the program: dragging its frame and clicking its caption
# buttons leave the control window answering within a second, another framed
# Notepad can still be dragged by its frame, which follows it, and once the
# stopped one resumes it stands framed and clipped as before.
# Usage: reliability_stopped_notepad_test.sh TARGET BINDIR (working directory
# BINDIR, Wine environment inherited from the harness).
set -u -o pipefail

source "$(dirname "${BASH_SOURCE[0]}")/pointer-test-setup.sh"

# Where the two Notepads stand, side by side and clear of the screen's edges.
FIRST_PLACE=(60 120 480 320)
SECOND_PLACE=(660 120 480 320)
# Row of the top edge window that grabs it for a move (rows 0 to 9 resize).
MOVE_ROW=20
# Caption-button centres, from the right end of the top edge window.
MIN_FROM_RIGHT=99 MAX_FROM_RIGHT=72 CLOSE_FROM_RIGHT=37 BUTTON_ROW=20

source "$(dirname "${BASH_SOURCE[0]}")/stopped-process-setup.sh"

answers_within_a_second() {
    [ "$(probe answers "$CONTROL" 1000)" = answered ] || fail "the control window did not answer within 1 s ($1)"
}

top_edge() { read -r EL ET ER EB <<<"$(probe edge "$1" 0)"; }

# drag X Y DX DY: the left button held from (X, Y) over five steps of DX/5, DY/5.
drag() {
    local x=$1 y=$2 i
    xdotool mousemove "$x" "$y"; sleep 0.1
    xdotool mousedown 1; sleep 0.1
    for i in 1 2 3 4 5; do
        xdotool mousemove $((x + $3 * i / 5)) $((y + $4 * i / 5)); sleep 0.1
    done
    xdotool mouseup 1; sleep 0.1
}

click() { xdotool mousemove "$1" "$2"; sleep 0.1; xdotool click 1; sleep 0.1; }

elapsed() { awk -v from="$1" -v now="$(date +%s.%N)" 'BEGIN { printf "%.1f", now - from }'; }

# --- the program and two framed Notepads -------------------------------------

before=$(pids_of 'notepad\.exe')
"$WINE" "$BINDIR/Tarnwell.exe" >/dev/null 2>&1 &
PROGRAM=$!
STARTED+=("$PROGRAM")
for i in $(seq 75); do
    CONTROL=$(probe start) && break
    CONTROL=""; sleep 0.2
done
[ -n "$CONTROL" ] || fail "the control window did not appear"

FIRST=$(new_notepad "") || fail "the start button launched no Notepad"
FIRST_PID=$(new_pid 'notepad\.exe' "$before")
[ -n "$FIRST_PID" ] || fail "the first Notepad's process was not found"
STARTED+=("$FIRST_PID")
probe place "$FIRST" "${FIRST_PLACE[@]}" >/dev/null
probe framed "$FIRST" 10000 >/dev/null || fail "the first Notepad: $(probe framed "$FIRST" 0)"

before=$(pids_of 'notepad\.exe')
"$WINE" 'C:\windows\system32\notepad.exe' >/dev/null 2>&1 &
STARTED+=($!)
SECOND=$(new_notepad "$FIRST") || fail "the second Notepad did not appear"
SECOND_PID=$(new_pid 'notepad\.exe' "$before")
[ -n "$SECOND_PID" ] && STARTED+=("$SECOND_PID")
probe place "$SECOND" "${SECOND_PLACE[@]}" >/dev/null
probe framed "$SECOND" 10000 >/dev/null || fail "the second Notepad: $(probe framed "$SECOND" 0)"
first_rect=$(probe rect "$FIRST")

# --- the first one stops -------------------------------------------------------

kill -STOP "$FIRST_PID" || fail "could not stop the first Notepad"
STOPPED=$FIRST_PID
stopped_at=$(date +%s.%N)
answers_within_a_second "first Notepad just stopped"

top_edge "$FIRST"
drag $((EL + 150)) $((ET + MOVE_ROW)) 60 40
answers_within_a_second "after dragging the stopped Notepad's frame"
for from_right in $MIN_FROM_RIGHT $MAX_FROM_RIGHT $CLOSE_FROM_RIGHT; do
    click $((ER - from_right)) $((ET + BUTTON_ROW))
    answers_within_a_second "after a caption button of the stopped Notepad ($from_right px from the right)"
done

echo "stopped Notepad: drag and three button clicks sent in $(elapsed "$stopped_at") s;" \
     "the control window answered within 1 s after each"

# The program still takes the pointer: the other Notepad moves with its frame.
read -r sl st _ _ <<<"$(probe rect "$SECOND")"
dragged_at=$(date +%s.%N)
top_edge "$SECOND"
drag $((EL + 150)) $((ET + MOVE_ROW)) 40 30
moved=""
for i in $(seq 60); do
    read -r l t _ _ <<<"$(probe rect "$SECOND")"
    [ "$l" = $((sl + 40)) ] && [ "$t" = $((st + 30)) ] && { moved=yes; break; }
    sleep 0.25
done
[ -n "$moved" ] ||
    fail "the second Notepad did not follow its dragged frame (at $l $t, wanted $((sl + 40)) $((st + 30));" \
         "control window: $(probe answers "$CONTROL" 1000); its frame: $(probe framed "$SECOND" 0))"
echo "the other Notepad, dragged by its frame, stood at its new place $(elapsed "$dragged_at") s after the drag began"
probe framed "$SECOND" 5000 >/dev/null || fail "the second Notepad after its drag: $(probe framed "$SECOND" 0)"
answers_within_a_second "after dragging the other Notepad"

# --- the first one resumes ----------------------------------------------------

kill -CONT "$FIRST_PID"
STOPPED=""
[ "$(probe answers "$FIRST" 5000)" = answered ] || fail "the resumed Notepad does not answer"
# Nothing was done to it while it did not answer, and nothing is left queued.
[ "$(probe rect "$FIRST")" = "$first_rect" ] ||
    fail "the resumed Notepad moved: $(probe rect "$FIRST"), was $first_rect"
probe framed "$FIRST" 10000 >/dev/null || fail "the resumed Notepad: $(probe framed "$FIRST" 0)"
probe framed "$SECOND" 0 >/dev/null || fail "the second Notepad: $(probe framed "$SECOND" 0)"
caption=$(probe caption "$CONTROL")
[ "$caption" = "Vellumar : Windows 2" ] || fail "the control window reads '$caption'"

echo "PASS: a stopped Notepad held neither the program nor the other frame"
exit 0
