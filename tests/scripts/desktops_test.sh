#!/usr/bin/env bash
# The frame on desktops other than the default one: desktop_fit_test.exe (which
# ctest runs on the default desktop) again with a large caption and wide
# borders, at 120 dpi, and with a taskbar at the bottom and at the top of the
# screen. Window metrics are read from the prefix's registry, and the work area
# (the screen less the taskbar) from the root window's _NET_WORKAREA, when the
# Wine server starts: each desktop's values are set, the server is started
# anew, and afterwards the values are deleted and the server started anew once
# more, on every way out, since every later test reads the metrics of the
# prefix and the work area of the display.
# Usage: desktops_test.sh TARGET BINDIR (working directory BINDIR, Wine
# environment inherited from the harness).
set -u

source "$(dirname "${BASH_SOURCE[0]}")/pointer-test-setup.sh"
[ -f desktop_fit_test.exe ] || { echo "$BINDIR/desktop_fit_test.exe is missing"; exit 1; }
: "${WINESERVER:?no Wine server named; run it through scripts/test}"
REG_WINE=/usr/lib/wine/wine64
METRICS='HKCU\Control Panel\Desktop\WindowMetrics'
DESKTOP='HKCU\Control Panel\Desktop'

# The height of an XP taskbar, and the screen it is taken from.
TASKBAR=30
read -r SCREEN_W SCREEN_H <<<"$(xdotool getdisplaygeometry)"

# NAME and the settings that make it, separated by ";": registry values as
# KEY|VALUE|TYPE|DATA, or a taskbar as taskbar|bottom or taskbar|top.
DESKTOPS=(
    "large-caption-wide-borders|$METRICS|CaptionHeight|REG_SZ|-510;$METRICS|BorderWidth|REG_SZ|-120"
    "120-dpi|$DESKTOP|LogPixels|REG_DWORD|120"
    "taskbar-bottom|taskbar|bottom"
    "taskbar-top|taskbar|top"
)

# The prefix's own server, started again: the persistent one the harness
# keeps, warmed up as the harness warms it. Neither it nor the service
# processes the warm-up starts may hold this script's output open: the test
# would not end until they do.
restart_server() {
    "$WINESERVER" -k >/dev/null 2>&1
    "$WINESERVER" -w >/dev/null 2>&1
    "$WINESERVER" -p </dev/null >/dev/null 2>&1
    "$REG_WINE" cmd /c exit </dev/null >/dev/null 2>&1
}

# The work area left by a taskbar at SIDE, as left top right bottom.
work_area() {
    case $1 in
        bottom) echo "0 0 $SCREEN_W $(( SCREEN_H - TASKBAR ))" ;;
        top) echo "0 $TASKBAR $SCREEN_W $SCREEN_H" ;;
    esac
}

settings() {  # settings add|delete SETTING...
    local action=$1 entry key value type data l t r b; shift
    for entry in "$@"; do
        IFS='|' read -r key value type data <<<"$entry"
        if [ "$key" = taskbar ]; then
            # What a desktop's taskbar tells the display: the area left to
            # windows, as x, y, width, height.
            if [ "$action" = add ]; then
                read -r l t r b <<<"$(work_area "$value")"
                xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "$l, $t, $(( r - l )), $(( b - t ))" || return 1
            else
                xprop -root -remove _NET_WORKAREA
            fi
        elif [ "$action" = add ]; then
            "$REG_WINE" reg add "$key" /v "$value" /t "$type" /d "$data" /f >/dev/null 2>&1 || return 1
        else
            "$REG_WINE" reg delete "$key" /v "$value" /f >/dev/null 2>&1
        fi
    done
    return 0
}

ALL_ENTRIES=()
for d in "${DESKTOPS[@]}"; do
    IFS=';' read -r -a parts <<<"${d#*|}"
    ALL_ENTRIES+=("${parts[@]}")
done
back_to_default() {
    settings delete "${ALL_ENTRIES[@]}"
    restart_server
}
trap back_to_default EXIT
trap 'exit 1' INT TERM HUP

status=0
for d in "${DESKTOPS[@]}"; do
    name=${d%%|*}
    IFS=';' read -r -a entries <<<"${d#*|}"
    echo "== desktop $name"
    # A desktop with a taskbar: the test first checks that the system gives
    # this work area, else it would check nothing a plain desktop does not.
    expected=""
    for e in "${entries[@]}"; do
        [ "${e%%|*}" = taskbar ] && expected=$(work_area "${e#taskbar|}")
    done
    if ! settings add "${entries[@]}"; then
        echo "FAIL $name: the desktop's settings could not be made"
        settings delete "${entries[@]}"
        status=1
        continue
    fi
    restart_server
    if TARNWELL_WORK_AREA=$expected "$WINE" desktop_fit_test.exe </dev/null; then
        echo "PASS $name"
    else
        echo "FAIL $name"
        status=1
    fi
    settings delete "${entries[@]}"
done
exit $status
