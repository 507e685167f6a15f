# Sourced by the pointer tests: reads TARGET and BINDIR from their arguments,
# picks the Wine loader of the target, checks the harness's environment and xdotool, and enters BINDIR.
# shellcheck shell=bash

TARGET=${1:?target (win32 or win64)}
BINDIR=${2:?folder of the built programs}
case $TARGET in
    win32)
        WINE=/usr/lib/wine/wine
        if ! "$WINE" --version >/dev/null 2>&1; then
            echo "32-bit Wine cannot start: run the tests through scripts/test, which sets it up"
            exit 1
        fi ;;
    win64) WINE=/usr/lib/wine/wine64 ;;
    *) echo "unknown target $TARGET"; exit 1 ;;
esac
[ -n "${DISPLAY:-}" ] && [ -n "${WINEPREFIX:-}" ] || { echo "no Wine environment; run it through scripts/test"; exit 1; }
command -v xdotool >/dev/null || { echo "xdotool is missing"; exit 1; }
cd "$BINDIR" || exit 1
