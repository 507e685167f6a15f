# What the two stopped-process tests share: the processes they started or
# stopped, their clean-up, the fault probe, and finding a new process or
# Notepad window. Sourced after pointer-test-setup.sh.
# shellcheck shell=bash

STOPPED=""       # Unix process this script holds stopped
STARTED=()       # Unix processes this script started or caused to start
PROGRAM=""       # the Unix process of Tarnwell.exe, and its control window
CONTROL=""

fail() { echo "FAIL: $*"; exit 1; }

# The program is closed as a user closes it, which gives the captions back and
# removes its hook at once: a killed program's hook stays in force under Wine
# for a few seconds and would report every event twice to the next program a
# test starts.
cleanup() {
    [ -n "$STOPPED" ] && kill -CONT "$STOPPED" 2>/dev/null
    xdotool mouseup 1 2>/dev/null
    if [ -n "$CONTROL" ] && [ -n "$PROGRAM" ]; then
        probe close "$CONTROL" >/dev/null
        for _ in $(seq 100); do kill -0 "$PROGRAM" 2>/dev/null || break; sleep 0.1; done
    fi
    local pid
    for pid in "${STARTED[@]}"; do kill -KILL "$pid" 2>/dev/null; done
}
trap cleanup EXIT

probe() { "$WINE" "$BINDIR/tw_fault_probe.exe" "$@" 2>/dev/null | tr -d '\r'; }

# pids_of PATTERN: Unix processes whose command line matches PATTERN, in this
# Wine prefix only (other prefixes on the machine run programs of their own).
pids_of() {
    local pid
    for pid in $(pgrep -f "$1"); do
        { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && echo "$pid"
    done | sort
}

# new_pid PATTERN BEFORE: the one process of pids_of PATTERN not in BEFORE.
new_pid() { comm -13 <(echo "$2") <(pids_of "$1") | head -n1; }

# new_notepad BEFORE_HWNDS: waits for a Notepad window not among BEFORE_HWNDS.
new_notepad() {
    local i w
    for i in $(seq 100); do
        for w in $(probe notepads | cut -d' ' -f1); do
            grep -qx "$w" <<<"$1" || { echo "$w"; return 0; }
        done
        sleep 0.2
    done
    return 1
}
