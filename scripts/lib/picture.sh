# A picture of the running program, for scripts/run and the package test:
# starts Tarnwell.exe from a folder, presses its start button, lays its windows
# and the framed Notepad out side by side and captures the screen once it has
# settled. Needs the harness's display and prefix (winenv_start).
# shellcheck shell=bash

# How long the screen may take to settle, in seconds: the 32-bit package may
# run under user-mode emulation, about 3.5 times slower. The wait ends as soon
# as two captures PICTURE_SETTLE_GAP seconds apart are identical.
PICTURE_SETTLE_LIMIT=${PICTURE_SETTLE_LIMIT:-60}
PICTURE_SETTLE_GAP=0.5

# settled_capture OUT: captures the screen into OUT until two captures
# PICTURE_SETTLE_GAP apart are identical, for at most PICTURE_SETTLE_LIMIT
# seconds. A window that has just been placed is painted in several steps
# (Notepad's menu bar and borders, the control window's client area): a
# capture in between shows black where nothing has been drawn yet. Sets
# PICTURE_CAPTURES to the number of captures taken. Returns 1, with the last
# capture in OUT, when the screen did not settle in time.
settled_capture() {
    local out=$1 before=${1%.png}.before.png deadline=$(( SECONDS + PICTURE_SETTLE_LIMIT ))
    import -window root "$before"
    PICTURE_CAPTURES=1
    while :; do
        sleep "$PICTURE_SETTLE_GAP"
        import -window root "$out"
        PICTURE_CAPTURES=$(( PICTURE_CAPTURES + 1 ))
        # compare prints the number of differing pixels.
        if [ "$(compare -metric AE "$before" "$out" null: 2>&1)" = 0 ]; then
            rm -f "$before"
            return 0
        fi
        if [ "$SECONDS" -ge "$deadline" ]; then
            rm -f "$before"
            return 1
        fi
        mv -f "$out" "$before"
    done
}

# picture_of_program PROGRAM_DIR HELPER_DIR WINE OUT: runs PROGRAM_DIR's
# Tarnwell.exe with that folder as its working directory (it reads LIB\ from
# there), lets HELPER_DIR's tw_press.exe press the start button and lay the
# windows out, and captures the settled screen into OUT. The program keeps
# running; PICTURE_PROGRAM_PID is its Unix process, for the caller to end.
# Returns 0 for a settled picture, 3 when the screen did not settle (OUT then
# holds the last capture); fails with a message when the program or the
# frame does not appear.
picture_of_program() {
    local program_dir=$1 helper_dir=$2 wine=$3 out=$4 rc=0
    [ -f "$program_dir/Tarnwell.exe" ] || die "no Tarnwell.exe in $program_dir"
    [ -f "$helper_dir/tw_press.exe" ] || die "no tw_press.exe in $helper_dir"
    (cd "$program_dir" && exec "$wine" Tarnwell.exe) </dev/null >/dev/null 2>&1 &
    PICTURE_PROGRAM_PID=$!
    (cd "$helper_dir" && "$wine" tw_press.exe arrange) </dev/null >/dev/null 2>&1 || rc=$?
    case $rc in
        0) ;;
        1) die "the control window of $program_dir/Tarnwell.exe did not appear" ;;
        2) die "no framed Notepad appeared after the start button" ;;
        *) die "the start-button helper failed (exit code $rc)" ;;
    esac
    mkdir -p "$(dirname "$out")"
    settled_capture "$out" || return 3
}
