#!/usr/bin/env bash
# The program stopped (its Wine process stopped with SIGSTOP) while two
# Notepads stand framed: a program that does not answer is not a program that
# is gone. While it is stopped the Notepads are moved and clicked, which makes
# their hook report to it in vain, also after the system counts it as hung;
# they keep their caption cut away throughout. Continued (SIGCONT), it puts
# the frames back around them at their next move.
# Usage: reliability_stopped_program_test.sh TARGET BINDIR (working directory
# BINDIR, Wine environment inherited from the harness).
set -u -o pipefail

source "$(dirname "${BASH_SOURCE[0]}")/pointer-test-setup.sh"

FIRST_PLACE=(60 120 480 320)
SECOND_PLACE=(660 120 480 320)

source "$(dirname "${BASH_SOURCE[0]}")/stopped-process-setup.sh"

# Both Notepads keep their caption cut away.
both_clipped() {
    local w
    for w in "$FIRST" "$SECOND"; do
        probe clipped "$w" >/dev/null || fail "$1: a Notepad of the stopped program got its caption back ($(probe clipped "$w"))"
    done
}

# Moves a Notepad by a pixel at a time until the program has put its frame
# around it (a move the program is busy for is dropped, and taken again).
framed_after_nudges() {
    local w=$1 x=$2 y=$3 i
    for i in $(seq 20); do
        probe place "$w" $((x + i % 2)) "$y" >/dev/null
        probe framed "$w" 1000 >/dev/null && return 0
    done
    return 1
}

# --- the program and two framed Notepads -------------------------------------

before=$(pids_of 'Tarnwell\.exe')
"$WINE" "$BINDIR/Tarnwell.exe" >/dev/null 2>&1 &
STARTED+=($!)
for i in $(seq 75); do
    CONTROL=$(probe start) && break
    CONTROL=""; sleep 0.2
done
[ -n "$CONTROL" ] || fail "the control window did not appear"
PROGRAM=$(new_pid 'Tarnwell\.exe' "$before")
[ -n "$PROGRAM" ] || fail "the program's process was not found"
STARTED+=("$PROGRAM")

FIRST=$(new_notepad "") || fail "the start button launched no Notepad"
probe place "$FIRST" "${FIRST_PLACE[@]}" >/dev/null
probe framed "$FIRST" 10000 >/dev/null || fail "the first Notepad: $(probe framed "$FIRST" 0)"

"$WINE" 'C:\windows\system32\notepad.exe' >/dev/null 2>&1 &
STARTED+=($!)
SECOND=$(new_notepad "$FIRST") || fail "the second Notepad did not appear"
probe place "$SECOND" "${SECOND_PLACE[@]}" >/dev/null
probe framed "$SECOND" 10000 >/dev/null || fail "the second Notepad: $(probe framed "$SECOND" 0)"

# --- the program stops ------------------------------------------------------

kill -STOP "$PROGRAM" || fail "could not stop the program"
STOPPED=$PROGRAM
stopped_at=$(date +%s)

# Each move and click makes the Notepad report to the program, which does not
# answer: at first every report waits out its second, and once the system
# counts the program as hung (about 5 s) it fails at once. Both ways are gone
# through, with the Notepads moved and clicked as a user does.
probe place "$FIRST" $((FIRST_PLACE[0] + 30)) $((FIRST_PLACE[1] + 20)) >/dev/null
read -r l t r b <<<"$(probe rect "$SECOND")"
xdotool mousemove $(((l + r) / 2)) $(((t + b) / 2)) click 1
sleep 0.5
both_clipped "moved and clicked while the program was stopped"
while [ $(($(date +%s) - stopped_at)) -lt 7 ]; do sleep 0.5; done
probe place "$SECOND" $((SECOND_PLACE[0] + 30)) $((SECOND_PLACE[1] + 20)) >/dev/null
read -r l t r b <<<"$(probe rect "$FIRST")"
xdotool mousemove $(((l + r) / 2)) $(((t + b) / 2)) click 1
sleep 0.5
both_clipped "moved and clicked once the stopped program counted as hung"
echo "stopped program: both Notepads moved and clicked for $(($(date +%s) - stopped_at)) s, both kept their cut"

# --- the program continues ---------------------------------------------------

kill -CONT "$PROGRAM"
STOPPED=""
[ "$(probe answers "$CONTROL" 5000)" = answered ] || fail "the continued program does not answer"
framed_after_nudges "$FIRST" $((FIRST_PLACE[0] + 40)) "${FIRST_PLACE[1]}" ||
    fail "the first Notepad after the program continued: $(probe framed "$FIRST" 0)"
framed_after_nudges "$SECOND" $((SECOND_PLACE[0] + 40)) "${SECOND_PLACE[1]}" ||
    fail "the second Notepad after the program continued: $(probe framed "$SECOND" 0)"
probe framed "$FIRST" 0 >/dev/null || fail "the first Notepad: $(probe framed "$FIRST" 0)"
caption=$(probe caption "$CONTROL")
[ "$caption" = "Vellumar : Windows 2" ] || fail "the control window reads '$caption'"

echo "PASS: a stopped program left both Notepads cut, and framed them again once continued"
exit 0
