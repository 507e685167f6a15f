#!/usr/bin/env bash
# The frame on desktops other than the default one: desktop_fit_test.exe (which
# ctest runs on the default desktop) again with a large caption and wide
# borders, and at 120 dpi. Window metrics are read from the prefix's registry
# when the Wine server starts: each desktop's values are set, the server is
# started anew, and afterwards the values are deleted and the server started
# anew once more, on every way out, since every later test reads the metrics of
# the prefix.
# Usage: desktops_test.sh TARGET BINDIR (working directory BINDIR, Wine
# environment inherited from the harness).
set -u

source "$(dirname "${BASH_SOURCE[0]}")/pointer-test-setup.sh"
[ -f desktop_fit_test.exe ] || { echo "$BINDIR/desktop_fit_test.exe is missing"; exit 1; }
: "${WINESERVER:?no Wine server named; run it through scripts/test}"
REG_WINE=/usr/lib/wine/wine64
METRICS='HKCU\Control Panel\Desktop\WindowMetrics'
DESKTOP='HKCU\Control Panel\Desktop'

# NAME and the registry values that make it: KEY|VALUE|TYPE|DATA, separated by ";".
DESKTOPS=(
    "large-caption-wide-borders|$METRICS|CaptionHeight|REG_SZ|-510;$METRICS|BorderWidth|REG_SZ|-120"
    "120-dpi|$DESKTOP|LogPixels|REG_DWORD|120"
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

reg_values() {  # reg_values add|delete KEY|VALUE|TYPE|DATA...
    local action=$1 entry key value type data; shift
    for entry in "$@"; do
        IFS='|' read -r key value type data <<<"$entry"
        if [ "$action" = add ]; then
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
    reg_values delete "${ALL_ENTRIES[@]}"
    restart_server
}
trap back_to_default EXIT
trap 'exit 1' INT TERM HUP

status=0
for d in "${DESKTOPS[@]}"; do
    name=${d%%|*}
    IFS=';' read -r -a entries <<<"${d#*|}"
    echo "== desktop $name"
    if ! reg_values add "${entries[@]}"; then
        echo "FAIL $name: the registry values could not be set"
        status=1
        continue
    fi
    restart_server
    if "$WINE" desktop_fit_test.exe </dev/null; then
        echo "PASS $name"
    else
        echo "FAIL $name"
        status=1
    fi
    reg_values delete "${entries[@]}"
done
exit $status
