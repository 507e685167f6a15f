#!/usr/bin/env bash
# Checks a package's zip for Windows users: its name carries the package and
# the version; it holds exactly the program, the hook library, the eleven
# skins, the user's text and the settings file, the same files the build
# made; the texts have CRLF line ends and the settings file sets nothing; and the folder it unpacks to runs the way scripts/run runs
# dist/: its start button frames Notepad, and the settled picture shows no
# black area inside Notepad or the control window.
# Usage: check-package.sh TARGET BINDIR ZIP VERSION (on the harness's display)
set -u
target=$1 bin=$2 zip=$3 version=$4
source "$(dirname "$0")/../scripts/lib/common.sh"
source "$ROOT/scripts/lib/picture.sh"
case $target in
    win32) wine=/usr/lib/wine/wine ;;
    win64) wine=/usr/lib/wine/wine64 ;;
    *) die "unknown target $target" ;;
esac
[ -n "${DISPLAY:-}" ] && [ -n "${WINEPREFIX:-}" ] || die "no Wine environment; run it through scripts/test"

fail=0
problem() { echo "FAIL: $*"; fail=1; }

# --- the zip's name and contents ---------------------------------------------

[ "$(basename "$zip")" = "Tarnwell-$version-$target.zip" ] ||
    problem "the zip is named $(basename "$zip"), expected Tarnwell-$version-$target.zip"
[ -f "$zip" ] || die "no zip at $zip"

skins=$(cd "$bin/LIB" && ls -1 -- *.tmg)
[ "$(wc -l <<<"$skins")" = 11 ] || problem "the build has $(wc -l <<<"$skins") skin files, expected 11"
programs="Tarnwell.exe tarnwell.dll"
# The 64-bit package also carries the 32-bit helper and its hook library.
[ "$target" = win64 ] && programs="$programs tarnwell32.exe tarnwell32.dll"
expected=$( { printf '%s\n' README.txt Tarnwell.ini $programs LIB/; sed 's|^|LIB/|' <<<"$skins"; } | sort)
listed=$(cmake -E tar tf "$zip" | sort)
[ "$listed" = "$expected" ] ||
    problem "the zip holds other files than expected:$(diff <(echo "$expected") <(echo "$listed") | grep '^[<>]' | tr '\n' ' ')"

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
(cd "$unpacked" && cmake -E tar xf "$zip") || die "the zip does not unpack"
for f in $programs $(sed 's|^|LIB/|' <<<"$skins"); do
    cmp -s "$bin/$f" "$unpacked/$f" || problem "$f in the zip is not the one the build made"
done

# --- the text for Windows users ----------------------------------------------

text=$unpacked/README.txt
lines=$(wc -l <"$text")
crlf=$(grep -c $'\r$' "$text")
[ "$lines" -gt 20 ] && [ "$crlf" = "$lines" ] && [ "$(tail -c 2 "$text" | od -An -c | tr -d ' ')" = '\r\n' ] ||
    problem "README.txt: $crlf of its $lines lines end in CRLF; every line must"
LC_ALL=C grep -q $'[^\t\r -~]' "$text" && problem "README.txt holds bytes other than plain ASCII"
head -n1 "$text" | grep -qF "Tarnwell $version - $target package" ||
    problem "README.txt does not begin with the version and the package: $(head -n1 "$text")"

# --- the settings file: comments only ---------------------------------------

ini=$unpacked/Tarnwell.ini
[ -f "$ini" ] || problem "the zip holds no Tarnwell.ini"
[ "$(grep -c $'\r$' "$ini")" = "$(wc -l <"$ini")" ] || problem "Tarnwell.ini: not every line ends in CRLF"
LC_ALL=C grep -q $'[^\t\r -~]' "$ini" && problem "Tarnwell.ini holds bytes other than plain ASCII"
# The section line and otherwise only comments and blank lines: the shipped
# file leaves the fixed rule in force, and a key uncommented lies in [Frame]
# (settings_file_test reads such copies through the program's own code).
setting=$(tr -d '\r' <"$ini" | grep -Ev '^[[:space:]]*(;.*)?$' | grep -vx '\[Frame\]' | head -n1)
[ -z "$setting" ] || problem "Tarnwell.ini holds a line that is not a comment: $setting"
[ "$(tr -d '\r' <"$ini" | grep -Ev '^[[:space:]]*(;.*)?$' | head -n1)" = "[Frame]" ] ||
    problem "Tarnwell.ini does not open its [Frame] section before the keys"
for key in Programs Except Start; do
    grep -q "^;$key=" "$ini" || problem "Tarnwell.ini does not show the key $key"
done

# --- the unpacked folder runs ------------------------------------------------

probe() { (cd "$bin" && "$wine" tw_probe.exe "$@" 2>/dev/null | tr -d '\r'); }
notepads_before=$(probe windows Notepad | awk '{ print $2 }')
[ -z "$(probe windows TZephlux)" ] || die "another Tarnwell control window is already open"

# Notepads that were not there before the program ran: HWND PID per line.
new_notepads() {
    local hwnd pid
    while read -r hwnd pid; do
        [ -n "$pid" ] && ! grep -qx "$pid" <<<"$notepads_before" && echo "$hwnd $pid"
    done <<<"$(probe windows Notepad)"
}

end_program() {
    # Closed as a user closes it: under Wine the hook of a killed program stays
    # in force and reports every event again to the programs started later.
    if [ -n "${PICTURE_PROGRAM_PID:-}" ]; then
        probe quit >/dev/null
        for _ in $(seq 100); do kill -0 "$PICTURE_PROGRAM_PID" 2>/dev/null || break; sleep 0.1; done
        kill "$PICTURE_PROGRAM_PID" 2>/dev/null && problem "the program did not end when its control window was closed"
        wait "$PICTURE_PROGRAM_PID" 2>/dev/null
    fi
    local hwnd pid
    while read -r hwnd pid; do
        [ -n "$pid" ] && probe kill "$pid" >/dev/null
    done <<<"$(new_notepads)"
    rm -rf "$unpacked"
}
trap end_program EXIT

picture=$(dirname "$bin")/package/picture.png
rc=0
picture_of_program "$unpacked" "$bin" "$wine" "$picture" || rc=$?
if [ $rc = 0 ]; then
    echo "picture of the unpacked package running, settled after $PICTURE_CAPTURES captures: $picture"
else
    # Not a fault by itself: where the program's share lies near the
    # governor's threshold (as under emulation) the mode label and the title
    # glass switch between the two modes for as long as it runs. By then every
    # window has long been painted, and the picture is checked as it is.
    echo "the screen did not settle within $PICTURE_SETTLE_LIMIT s (mode label or glass still changing); checking the last capture: $picture"
fi

# black_run_pixels L T R B: how many pixels of the picture inside the box
# (right and bottom exclusive) lie on a straight black run of BLACK_RUN
# pixels or more, across or down. Text, the controls' 3D edges and the
# scroll bar's arrows make no such run; a part of a window that has not been
# painted yet does.
BLACK_RUN=24
black_run_pixels() {
    local l=$1 t=$2 r=$3 b=$4 kernel total=0 n
    for kernel in "${BLACK_RUN}x1" "1x${BLACK_RUN}"; do
        # The brightest channel of each pixel; white where it is near black.
        n=$(convert "$picture" -crop "$(( r - l ))x$(( b - t ))+$l+$t" +repage -separate \
                -evaluate-sequence max -threshold 8% -negate -morphology Erode "Rectangle:$kernel" \
                -format '%[fx:round(mean*w*h)]' info:)
        total=$(( total + n ))
    done
    echo "$total"
}

read -r control _ <<<"$(probe windows TZephlux)"
read -r notepad _ <<<"$(new_notepads | head -n1)"
[ -n "$control" ] && [ -n "$notepad" ] || die "the control window or the framed Notepad is gone"
read -r cl ct cr cb <<<"$(probe rect "$control")"
read -r nl nt nr nb <<<"$(probe rect "$notepad")"
# Notepad's caption is cut away: what is left of it is the region's box.
read -r gl gt gr gb <<<"$(probe region "$notepad")"
[ -n "$gb" ] || die "the framed Notepad has no window region"
echo "checked for black areas: the control window ($cl,$ct)-($cr,$cb)," \
     "Notepad below its cut caption ($(( nl + gl )),$(( nt + gt )))-($(( nl + gr )),$(( nt + gb )))"
n=$(black_run_pixels "$cl" "$ct" "$cr" "$cb")
[ "$n" = 0 ] || problem "the control window ($cl,$ct)-($cr,$cb) shows black areas ($n pixels) in $picture"
n=$(black_run_pixels $(( nl + gl )) $(( nt + gt )) $(( nl + gr )) $(( nt + gb )))
[ "$n" = 0 ] || problem "Notepad ($(( nl + gl )),$(( nt + gt )))-($(( nl + gr )),$(( nt + gb ))) shows black areas ($n pixels) in $picture"

[ $fail = 0 ] && echo "the $target zip holds what it should and runs; the picture is clean"
exit $fail
