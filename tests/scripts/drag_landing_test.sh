#!/usr/bin/env bash
# A dragged Notepad lands where the pointer lets go. The frame handles at most
# one pointer move per 40 ms and drops the others; when the hand stops, the
# drag's last moves may all have been dropped. Each case is one uninterrupted
# gesture, as a hand makes it (one xdotool run, no waiting on the frame in
# between): a hover on the grab point, the press, the moves at the case's
# pace, then the release at once or a hold first. Notepad must end exactly
# where the pointer went up, with its frame around it; with a hold it must
# have caught up while the button is still down.
# Usage: drag_landing_test.sh TARGET BINDIR (working directory BINDIR, Wine
# environment inherited from the harness).
set -u

source "$(dirname "${BASH_SOURCE[0]}")/framed-notepad.sh"

# Longest wait for Notepad to reach its place; emulated 32-bit runs are slow.
LAND_MS=6000

# Where a grab takes each edge, and how Notepad's left top right bottom follow
# the pointer's travel (dx, dy) from there: sets GX GY and the factors FL FT FR FB.
grab_point() {
    local l t r b
    read -r l t r b <<<"$(notepad_rect)"
    case $1 in
        title)   GX=$(title_x) GY=$(( EY + MOVE_ROW ));   FL="1 0" FT="0 1" FR="1 0" FB="0 1" ;;
        toprows) GX=$(title_x) GY=$(( EY + RESIZE_ROW )); FL="0 0" FT="0 1" FR="0 0" FB="0 0" ;;
        left)    GX=$(( l - 7 )) GY=$(( (t + b) / 2 ));   FL="1 0" FT="0 0" FR="0 0" FB="0 0" ;;
        right)   GX=$(( r + 5 )) GY=$(( (t + b) / 2 ));   FL="0 0" FT="0 0" FR="1 0" FB="0 0" ;;
        bottom)  GX=$(( (l + r) / 2 )) GY=$(( b + 6 ));   FL="0 0" FT="0 0" FR="0 0" FB="0 1" ;;
        *) fail "unknown grab $1"; return 1 ;;
    esac
}

# gap PACE I N: milliseconds before move I (1 to N) of a drag, or before the
# press (I = 0) and the release (I = N + 1).
#   quick  press, moves and release within 40 ms of the hover, which the
#          frame handled: every move of the drag is dropped
#   human  a move every 10 to 15 ms, as a hand sends them
#   flick  moves 80 ms apart, each one handled, then a last one 10 ms after
#          the one before: dropped unless the release or a rest makes up for it
gap() {
    local pace=$1 i=$2 n=$3
    case $pace in
        quick) [ "$i" = 0 ] && echo 5 || echo 2 ;;
        human) echo $(( 10 + (i * 7) % 6 )) ;;
        flick) if [ "$i" = "$n" ] || [ "$i" -gt "$n" ]; then echo 10; else echo 80; fi ;;
    esac
}

ms() { printf '0.%03d' "$1"; }

# Two presses on one spot within the double-click time (500 ms unless a user
# changed it) are a double-click, which maximises the window: the next case
# grabs the same spot of Notepad put back home, so it waits out that time,
# counted from the end of the last gesture.
DOUBLE_CLICK_MS=500
LAST_GESTURE=0
after_double_click_time() {
    tick
    local left=$(( LAST_GESTURE + DOUBLE_CLICK_MS - NOW ))
    [ "$left" -gt 0 ] && sleep "$(ms "$left")"
    return 0
}

# landing NAME GRAB PACE STEPS DX DY END: one gesture from GRAB's point, STEPS
# moves of (DX, DY); END is release (the button goes up right after the last
# move) or hold (it stays down until Notepad has caught up).
landing() {
    local name=$1 grab=$2 pace=$3 n=$4 dx=$5 dy=$6 end=$7 l t r b i want chain
    read -r l t r b <<<"$(notepad_rect)"
    grab_point "$grab" || return 1
    local tx=$(( dx * n )) ty=$(( dy * n ))
    factor() { echo $(( $1 * tx + $2 * ty )); }
    # shellcheck disable=SC2086
    want="$(( l + $(factor $FL) )) $(( t + $(factor $FT) )) $(( r + $(factor $FR) )) $(( b + $(factor $FB) ))"
    # The hover: a move onto the grab point after a rest, so the frame handles
    # it, and the drag's clock starts there.
    chain=(mousemove $(( GX - 1 )) "$GY" sleep 0.06 mousemove "$GX" "$GY" sleep "$(ms "$(gap "$pace" 0 "$n")")" mousedown 1)
    for (( i = 1; i <= n; ++i )); do
        chain+=(sleep "$(ms "$(gap "$pace" "$i" "$n")")" mousemove $(( GX + dx * i )) $(( GY + dy * i )))
    done
    after_double_click_time
    BUTTON_HELD=1
    if [ "$end" = release ]; then
        chain+=(sleep "$(ms "$(gap "$pace" $(( n + 1 )) "$n")")" mouseup 1)
        xdotool "${chain[@]}"
        BUTTON_HELD=""
    else
        xdotool "${chain[@]}"
        wait_until "$LAND_MS" rect_is "$want"
        local held=$?
        local seen; seen=$(notepad_rect)
        release 1
        [ "$held" = 0 ] || fail "$name: with the button held at ($(( GX + tx )), $(( GY + ty ))), Notepad stayed at" \
                                "$seen, expected $want (it began at $l $t $r $b)" || return 1
    fi
    tick; LAST_GESTURE=$NOW
    wait_until "$LAND_MS" rect_is "$want" ||
        fail "$name: released at ($(( GX + tx )), $(( GY + ty ))) after a grab at ($GX, $GY): Notepad at" \
             "$(notepad_rect), expected $want (it began at $l $t $r $b)" || return 1
    wait_until 3000 frame_follows || fail "$name: the frame did not follow: $(edges_text)" || return 1
    rect_is "$want" || fail "$name: Notepad went on to $(notepad_rect) after landing at $want"
}

# name              grab     pace   steps  dx  dy  end
CASES=(
    "title_quick      title    quick  3      30  20  release"
    "title_human      title    human  12      7   4  release"
    "toprows_quick    toprows  quick  3       0 -15  release"
    "toprows_human    toprows  human  12      0  -4  release"
    "left_quick       left     quick  3     -20   0  release"
    "left_human       left     human  12     -5   0  release"
    "right_quick      right    quick  3      20   0  release"
    "right_human      right    human  12      5   0  release"
    "bottom_quick     bottom   quick  3       0  15  release"
    "bottom_human     bottom   human  12      0   4  release"
    "title_flick_hold title    flick  6      10   6  hold"
    "left_human_hold  left     human  12     -5   0  hold"
    "bottom_quick_hold bottom  quick  3       0  15  hold"
)

NAMES=()
for c in "${CASES[@]}"; do
    read -r name _ <<<"$c"
    eval "$name() { landing $c; }"
    NAMES+=("$name")
done

run_scenarios drag_landing_test "${NAMES[@]}"
