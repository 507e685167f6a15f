#!/usr/bin/env bash
# A maximised Notepad under the real pointer: a double-click on the title
# maximises and restores it; maximised, its frame is only the caption row on
# the work area, dragging the title moves nothing, and the corner pixel is on
# the close button.
# Usage: maximise_test.sh TARGET BINDIR (working directory BINDIR, Wine
# environment inherited from the harness).
set -u

source "$(dirname "${BASH_SOURCE[0]}")/framed-notepad.sh"

home_rect() { rect_is "$HOME_X $HOME_Y $(( HOME_X + HOME_W )) $(( HOME_Y + HOME_H ))"; }
work_area() { probe workarea "$NP_HWND"; }
# The frame of a maximised Notepad: its top edge across the work area from
# its first row, and nothing shown but that and the glass under it.
maximised_frame() {
    local wl wt wr wb
    read -r wl wt wr wb <<<"$(work_area)"
    frame_follows && read_top_edge && [ "$EX $EY $(( EX + EW - 1 ))" = "$wl $wt $wr" ] &&
        [ "$(shown_frames | wc -l)" = 2 ] &&
        [ -z "$(shown_frames | awk -v l="$wl" -v t="$wt" -v r="$wr" -v b="$wb" \
                    '$2 < l || $3 < t || $4 > r || $5 > b')" ]
}
frame_report() { echo "edges: $(edges_text) shown: $(shown_frames | tr '\n' ';') work area: $(work_area)"; }

maximise() {
    probe maximize "$NP_HWND" >/dev/null
    wait_until 5000 zoomed || fail "Notepad was not maximised: $(notepad_state)" || return 1
    wait_until 5000 maximised_frame || fail "no maximised frame: $(frame_report)"
}

# --- scenarios ---------------------------------------------------------------

double_click_maximises_and_restores() {
    double_click "$(title_x)" $(( EY + MOVE_ROW ))
    wait_until 5000 zoomed || fail "a double-click on the title did not maximise: $(notepad_state)" || return 1
    wait_until 5000 maximised_frame || fail "no maximised frame: $(frame_report)" || return 1
    read_top_edge
    double_click "$(title_x)" $(( EY + 10 ))
    wait_until 5000 restored || fail "a double-click on the maximised title did not restore: $(notepad_state)" ||
        return 1
    wait_until 5000 home_rect || fail "restored to $(notepad_rect)" || return 1
    # The whole frame back: four edges in place, and with the glass five windows.
    wait_until 5000 eval '[ "$(probe edges "$NP_HWND" | awk '"'"'$2 != 0 && $6 == 1'"'"' | wc -l)" = 4 ]' ||
        fail "the restored frame is not whole: $(frame_report)" || return 1
    [ "$(shown_frames | wc -l)" = 5 ] || fail "not five frame windows shown: $(frame_report)"
}

# A drag on the title, from a moving row and from the top rows that resize a
# restored window, leaves a maximised one where it is.
drag_maximised_title() {
    maximise || return 1
    local rect row; rect=$(notepad_rect)
    for row in 15 3; do
        xdotool mousemove "$(title_x)" $(( EY + row ))
        sleep 0.2
        press 1
        point $(( $(title_x) + 30 )) $(( EY + row + 40 ))
        point $(( $(title_x) + 60 )) $(( EY + row + 80 ))
        sleep 0.5
        release 1
        sleep 0.3
        rect_is "$rect" || fail "a drag from row $row moved the maximised Notepad to $(notepad_rect), was $rect" ||
            return 1
        zoomed || fail "a drag from row $row un-maximised Notepad: $(notepad_state)" || return 1
    done
}

# The pointer on the work area's top-right pixel lights the close button.
corner_pixel_on_close() {
    maximise || return 1
    local wl wt wr wb
    read -r wl wt wr wb <<<"$(work_area)"
    hover_until 5000 $(( wr - 1 )) "$wt" eval '[ -n "$(glow_rect)" ]' ||
        fail "no glow with the pointer on the corner ($(( wr - 1 )), $wt): $(frame_report)" || return 1
    # The close button's glow, cut to the work area: its right end on the corner.
    [ "$(glow_rect | awk '{ print $3, $2 }')" = "$wr $wt" ] ||
        fail "the glow at $(glow_rect) is not the close button's in the corner ($wr, $wt)"
}

run_scenarios maximise_test double_click_maximises_and_restores drag_maximised_title corner_pixel_on_close
