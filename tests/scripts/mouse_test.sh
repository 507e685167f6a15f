#!/usr/bin/env bash
# The frame under the real pointer: drags that move and resize Notepad, the
# caption buttons' glow, clicks and double-clicks, and the window menu.
# Usage: mouse_test.sh TARGET BINDIR (working directory BINDIR, Wine
# environment inherited from the harness).
set -u

source "$(dirname "${BASH_SOURCE[0]}")/framed-notepad.sh"

# Caption buttons, as offsets from the right end of the top edge picture
# (one column wider than the top edge window), all from row 13, 16 rows high.
MIN_OFFSET=-113 MIN_WIDTH=28
MAX_OFFSET=-85 MAX_WIDTH=26
CLOSE_OFFSET=-59 CLOSE_WIDTH=43
BUTTON_TOP=13 BUTTON_HEIGHT=16
# The glow window stands 10 px left of and 9 px above its button.
GLOW_DX=-10 GLOW_DY=-9
# Wine's window menu in a default prefix: a 3 px border, 17 px a text item;
# Minimize is the fourth item (Restore, Move, Size, Minimize, ...).
MENU_BORDER=3 MENU_ITEM=17 MENU_MINIMIZE_INDEX=3
glow_at() { local g; g=$(glow_rect); [ "${g% * *}" = "$1" ]; }

# Screen point at the middle of a caption button: button_point OFFSET WIDTH.
# Offsets are on the top edge's picture, which a maximised window's top edge
# shows only part of.
button_point() {
    BX=$(( PX + PW + $1 + $2 / 2 ))
    BY=$(( PY + BUTTON_TOP + BUTTON_HEIGHT / 2 ))
}

# drag X Y DX DY STEPS DL DT DR DB: presses the left button at (X, Y) and moves
# the pointer STEPS times by (DX, DY); after each step Notepad's rectangle
# must have changed by (DL, DT, DR, DB) once more. The frame places the
# window from where the pointer is, not from how far the last handled move
# went, so a step that was dropped is sent again by a one-pixel detour. The
# last step must hold for a moment before the release.
drag() {
    local x=$1 y=$2 dx=$3 dy=$4 n=$5 dl=$6 dt=$7 dr=$8 db=$9 l t r b i try want px py
    read -r l t r b <<<"$(notepad_rect)"
    xdotool mousemove "$x" "$y"
    sleep 0.2
    press 1
    for (( i = 1; i <= n; ++i )); do
        px=$(( x + dx * i )) py=$(( y + dy * i ))
        want="$(( l + dl * i )) $(( t + dt * i )) $(( r + dr * i )) $(( b + db * i ))"
        point "$px" "$py"
        for (( try = 0; try < 4; ++try )); do
            wait_until 2000 rect_is "$want" && { [ "$i" -lt "$n" ] || { sleep 0.3; rect_is "$want"; }; } && break
            point $(( px + 1 )) "$py"
            point "$px" "$py"
        done
        if [ "$try" = 4 ]; then
            release 1
            fail "step $i of $n (pointer from ($x, $y) to ($px, $py)): Notepad at $(notepad_rect)," \
                 "expected $want (it began at $l $t $r $b)"
            return 1
        fi
    done
    release 1
}

# --- scenarios ---------------------------------------------------------------

# A drag from below the top rows of the top edge moves Notepad by the
# pointer's travel, and the frame follows.
drag_title_moves() {
    drag "$(title_x)" $(( EY + MOVE_ROW )) 20 12 5 20 12 20 12 || return 1
    wait_until 2000 frame_follows || fail "the frame did not follow: $(edges_text)"
}

# resize_case NAME X Y DX DY DL DT DR DB: a three-step drag from (X, Y) must
# change Notepad's rectangle by (DL, DT, DR, DB) a step; the frame follows,
# and the region that cuts the caption away keeps its margins to the right
# and bottom sides at the new size.
resize_case() {
    local name=$1 l t r b rl rt rr rb
    read -r l t r b <<<"$(notepad_rect)"
    read -r rl rt rr rb <<<"$(probe region "$NP_HWND")"
    local right_margin=$(( r - l - rr )) bottom_margin=$(( b - t - rb ))
    shift
    drag "$1" "$2" "$3" "$4" 3 "$5" "$6" "$7" "$8" || { FAIL_MSG="$name: $FAIL_MSG"; return 1; }
    wait_until 2000 frame_follows || fail "$name: the frame did not follow: $(edges_text)" || return 1
    read -r l t r b <<<"$(notepad_rect)"
    read -r rl rt rr rb <<<"$(probe region "$NP_HWND")"
    [ $(( r - l - rr )) = "$right_margin" ] && [ $(( b - t - rb )) = "$bottom_margin" ] ||
        fail "$name: region box $rl $rt $rr $rb for a window of $(( r - l )) x $(( b - t ));" \
             "right and bottom margins $(( r - l - rr )), $(( b - t - rb )), were $right_margin, $bottom_margin"
}

# The top rows of the top edge move only Notepad's top side.
drag_top_rows_resizes() { resize_case "top rows" "$(title_x)" $(( EY + RESIZE_ROW )) 0 -20 0 -20 0 0; }

drag_left_edge_resizes() {
    local l t r b; read -r l t r b <<<"$(notepad_rect)"
    resize_case "left edge" $(( l - 7 )) $(( (t + b) / 2 )) -20 0 -20 0 0 0
}

drag_right_edge_resizes() {
    local l t r b; read -r l t r b <<<"$(notepad_rect)"
    resize_case "right edge" $(( r + 5 )) $(( (t + b) / 2 )) 20 0 0 0 20 0
}

drag_bottom_edge_resizes() {
    local l t r b; read -r l t r b <<<"$(notepad_rect)"
    resize_case "bottom edge" $(( (l + r) / 2 )) $(( b + 6 )) 0 20 0 0 0 20
}

# Each caption button under the pointer shows its glow, a topmost frame
# window 10 px left of and 9 px above the button; the pointer on the plain
# top edge takes it away.
hover_shows_glow() {
    local button name offset width want
    for button in "minimise $MIN_OFFSET $MIN_WIDTH" "maximise $MAX_OFFSET $MAX_WIDTH" "close $CLOSE_OFFSET $CLOSE_WIDTH"; do
        read -r name offset width <<<"$button"
        button_point "$offset" "$width"
        want="$(( EX + EW + offset + GLOW_DX )) $(( EY + BUTTON_TOP + GLOW_DY ))"
        hover_until 3000 "$BX" "$BY" glow_at "$want" ||
            fail "over the $name button at ($BX, $BY): no topmost glow with its top left at $want;" \
                 "shown frame windows (hwnd l t r b shown topmost exstyle): $(shown_frames | tr '\n' ';')" || return 1
        hover_until 3000 "$(title_x)" $(( EY + MOVE_ROW )) no_glow ||
            fail "the $name glow stayed after the pointer left the button: $(glow_rect)" || return 1
    done
}

# A press on close released off the button does nothing.
press_released_elsewhere() {
    local rect state
    rect=$(notepad_rect) state=$(notepad_state)
    button_point "$CLOSE_OFFSET" "$CLOSE_WIDTH"
    xdotool mousemove "$BX" "$BY"
    sleep 0.1
    press 1
    point $(( BX - 60 )) "$BY"
    point "$(title_x)" $(( EY + MOVE_ROW ))
    point "$(title_x)" $(( EY + 120 ))
    release 1
    sleep 0.5
    [ "$(probe process "$NP_PID")" = running ] && state_is "$state" && rect_is "$rect" ||
        fail "Notepad changed: process $(probe process "$NP_PID"), state '$(notepad_state)' (was '$state')," \
             "rect '$(notepad_rect)' (was '$rect')"
}

click_minimise() {
    button_point "$MIN_OFFSET" "$MIN_WIDTH"
    click_at "$BX" "$BY"
    wait_until 3000 minimised ||
        fail "Notepad not minimised by a click at ($BX, $BY): state (visible iconic zoomed showCmd) $(notepad_state)"
}

# Maximise, then restore from the button's place on the maximised frame.
click_maximise_and_restore() {
    local rect; rect=$(notepad_rect)
    button_point "$MAX_OFFSET" "$MAX_WIDTH"
    click_at "$BX" "$BY"
    wait_until 3000 state_is "1 0 1 3" ||
        fail "Notepad not maximised by a click at ($BX, $BY): state (visible iconic zoomed showCmd) $(notepad_state)" ||
        return 1
    wait_until 2000 frame_follows || fail "the frame did not follow the maximised Notepad: $(edges_text)" || return 1
    read_top_edge
    button_point "$MAX_OFFSET" "$MAX_WIDTH"
    click_at "$BX" "$BY"
    wait_until 3000 state_is "1 0 0 1" ||
        fail "Notepad not restored by a second click at ($BX, $BY): state $(notepad_state)" || return 1
    wait_until 3000 rect_is "$rect" || fail "restored to $(notepad_rect), was $rect"
}

# A double-click on a caption button is that button's click and no more: it
# acts once, and its second press is neither a second click nor a double-click
# on the title, which would maximise or restore Notepad.
double_click_minimise() {
    button_point "$MIN_OFFSET" "$MIN_WIDTH"
    double_click "$BX" "$BY"
    wait_until 3000 minimised || fail "Notepad not minimised by a double-click at ($BX, $BY): $(notepad_state)" ||
        return 1
    holds 1500 minimised || fail "Notepad minimised, then left in state $(notepad_state)"
}

# Notepad, restored, placed so that its maximise button stands where the
# maximised frame shows its restore button: the second press of a
# double-click then meets the button again, whichever way the first click
# went. Leaves that point in BX BY and the restored rectangle in SPOT_RECT.
max_button_spot() {
    local mx my
    probe maximize "$NP_HWND" >/dev/null
    wait_until 5000 zoomed && wait_until 3000 frame_follows ||
        fail "no maximised frame: $(notepad_state), $(edges_text)" || return 1
    read_top_edge
    button_point "$MAX_OFFSET" "$MAX_WIDTH"
    mx=$BX my=$BY
    probe restore "$NP_HWND" >/dev/null
    wait_until 5000 restored && wait_until 3000 frame_follows ||
        fail "no restored frame: $(notepad_state), $(edges_text)" || return 1
    read_top_edge
    button_point "$MAX_OFFSET" "$MAX_WIDTH"
    local l t r b
    read -r l t r b <<<"$(notepad_rect)"
    probe place "$NP_HWND" $(( l + mx - BX )) $(( t + my - BY )) $(( r - l )) $(( b - t )) >/dev/null
    SPOT_RECT="$(( l + mx - BX )) $(( t + my - BY )) $(( r + mx - BX )) $(( b + my - BY ))"
    wait_until 3000 rect_is "$SPOT_RECT" && wait_until 3000 frame_follows ||
        fail "Notepad not placed at $SPOT_RECT: $(notepad_rect), $(edges_text)" || return 1
    read_top_edge
    button_point "$MAX_OFFSET" "$MAX_WIDTH"
    [ "$BX $BY" = "$mx $my" ] ||
        fail "the maximise button at ($BX, $BY), the maximised frame's at ($mx, $my)"
}

double_click_maximise() {
    max_button_spot || return 1
    double_click "$BX" "$BY"
    wait_until 3000 zoomed || fail "Notepad not maximised (or maximised and restored again) by a double-click at ($BX, $BY):" \
             "$(notepad_state)" ||
        return 1
    holds 1500 zoomed || fail "Notepad maximised, then left in state $(notepad_state)" || return 1
    wait_until 3000 frame_follows || fail "the frame did not follow the maximised Notepad: $(edges_text)"
}

double_click_restore() {
    max_button_spot || return 1
    probe maximize "$NP_HWND" >/dev/null
    wait_until 5000 zoomed && wait_until 3000 frame_follows ||
        fail "no maximised frame: $(notepad_state), $(edges_text)" || return 1
    double_click "$BX" "$BY"
    wait_until 3000 restored || fail "Notepad not restored (or restored and maximised again) by a double-click at ($BX, $BY):" \
             "$(notepad_state)" ||
        return 1
    holds 1500 restored || fail "Notepad restored, then left in state $(notepad_state)" || return 1
    wait_until 3000 rect_is "$SPOT_RECT" || fail "restored to $(notepad_rect), was $SPOT_RECT"
}

# open_window_menu: a left click on the plain top edge, which brings Notepad
# to the front as its own caption would, then a right click at the same
# place (MX, MY); reads the menu's rectangle into ML MT MR MB.
open_window_menu() {
    MX=$(title_x) MY=$(( EY + MOVE_ROW ))
    click_at "$MX" "$MY" 1
    wait_until 2000 eval '[ "$(probe foreground | cut -d" " -f1)" = "$NP_HWND" ]' ||
        fail "a left click on the top edge left '$(probe foreground)' in front, not Notepad" || return 1
    click_at "$MX" "$MY" 3
    wait_until 3000 menu_open || fail "no menu after a right click at ($MX, $MY)" || return 1
    read -r ML MT MR MB <<<"$(probe menus | sed -n 1p)"
}

window_menu_at_pointer() {
    open_window_menu || return 1
    [ "$ML $MT" = "$MX $MY" ] || fail "menu at $ML $MT $MR $MB, the right click was at ($MX, $MY)"
}

# Where keys went when they missed the menu: the foreground window and
# Notepad's text. The menu scenarios empty that text again afterwards, so
# that the close at the end meets no question about saving.
key_evidence() { echo "foreground window (hwnd class pid) $(probe foreground), Notepad's text $(probe text "$NP_HWND")"; }

window_menu_escape() {
    local rect state closed=yes evidence
    rect=$(notepad_rect) state=$(notepad_state)
    open_window_menu || return 1
    xdotool key Escape
    wait_until 1500 menu_closed || closed=no
    evidence=$(key_evidence)
    dismiss_menu
    probe clean "$NP_HWND" >/dev/null
    [ "$closed" = yes ] || fail "Escape did not close the menu (still open at $ML $MT $MR $MB); $evidence" || return 1
    state_is "$state" && rect_is "$rect" ||
        fail "Notepad changed: state '$(notepad_state)' (was '$state'), rect '$(notepad_rect)' (was '$rect')"
}

window_menu_keyboard() {
    local done=yes stayed="" evidence
    open_window_menu || return 1
    xdotool key n    # Mi&nimize
    wait_until 2000 minimised || done=no
    menu_open && stayed=" and the menu stayed open"
    evidence=$(key_evidence)
    dismiss_menu
    probe clean "$NP_HWND" >/dev/null
    [ "$done" = yes ] || fail "the key n (Mi&nimize) left Notepad in state $(notepad_state)$stayed; $evidence"
}

window_menu_pointer() {
    open_window_menu || return 1
    local x=$(( ML + 30 )) y=$(( MT + MENU_BORDER + MENU_ITEM * MENU_MINIMIZE_INDEX + MENU_ITEM / 2 ))
    click_at "$x" "$y"
    wait_until 3000 minimised ||
        fail "a click on Minimize at ($x, $y) in the menu at $ML $MT $MR $MB left Notepad in state $(notepad_state)"
}

# The shutdown dialog stands for another program's window: CTRL, and a bare
# spot of it (CX, CY) near its lower left corner, clear of its button and of
# Notepad.
read_control() {
    local pid l t r b
    read -r CTRL pid <<<"$(probe windows TForm2 | sed -n 1p)"
    read -r l t r b <<<"$(probe rect "$CTRL")"
    CX=$(( l + 20 )) CY=$(( b - 15 ))
}
in_front() { [ "$(probe foreground | cut -d' ' -f1)" = "$1" ]; }
# The program gives the front away, if at all, right when the menu closes;
# a second is ample for it to have done so.
stays_in_front() { sleep 1; in_front "$1"; }

# Another window that comes to the front while the menu is open keeps it once
# the menu has closed: Notepad is not pulled back over it. (Under Wine the
# click that closes a menu reaches the window under it only after the menu
# has gone, so a program's window brought forward stands in for that click.)
window_menu_front_taken() {
    read_control
    open_window_menu || return 1
    [ "$(probe front "$CTRL")" = ok ] || { dismiss_menu; fail "the shutdown dialog could not be brought forward"; return 1; }
    menu_open && xdotool key Escape
    wait_until 2000 menu_closed || { dismiss_menu; fail "the menu did not close"; return 1; }
    stays_in_front "$CTRL" ||
        fail "the shutdown dialog came forward while the menu was open, and '$(probe foreground)' is in front"
}

# Escape on the menu of an inactive Notepad leaves in front the window that
# was there before.
window_menu_escape_inactive() {
    read_control
    click_at "$CX" "$CY"
    wait_until 2000 in_front "$CTRL" || fail "a click on the shutdown dialog left '$(probe foreground)' in front" || return 1
    MX=$(title_x) MY=$(( EY + MOVE_ROW ))
    click_at "$MX" "$MY" 3
    wait_until 3000 menu_open || fail "no menu after a right click at ($MX, $MY)" || return 1
    xdotool key Escape
    wait_until 1500 menu_closed || { dismiss_menu; fail "Escape did not close the menu"; return 1; }
    stays_in_front "$CTRL" || fail "Escape on the menu of an inactive Notepad left '$(probe foreground)' in front"
}

# Notepad with unsaved text asks inside the close; the frame goes on
# answering the pointer while the question is up, and Cancel keeps Notepad,
# framed, with its text.
asks() { probe windows '#32770' | awk -v p="$NP_PID" '$2 == p { found = 1 } END { exit !found }'; }
close_with_unsaved_text() {
    [ "$(probe dirty "$NP_HWND" unsaved)" = ok ] || fail "could not give Notepad unsaved text" || return 1
    button_point "$CLOSE_OFFSET" "$CLOSE_WIDTH"
    click_at "$BX" "$BY"
    wait_until 5000 asks || fail "no question from Notepad after a click on close with unsaved text" || return 1
    button_point "$MIN_OFFSET" "$MIN_WIDTH"
    local want="$(( EX + EW + MIN_OFFSET + GLOW_DX )) $(( EY + BUTTON_TOP + GLOW_DY ))"
    hover_until 3000 "$BX" "$BY" glow_at "$want" ||
        fail "with the question up, no glow over the minimise button at ($BX, $BY)" || return 1
    wait_until 3000 eval '[ "$(probe cancel "$NP_PID")" = ok ]' || fail "Notepad's question could not be answered" ||
        return 1
    wait_until 3000 eval '! asks' || fail "Cancel did not close Notepad's question" || return 1
    [ "$(probe process "$NP_PID")" = running ] && [ "$(probe text "$NP_HWND")" = "[unsaved]" ] ||
        fail "after Cancel: process $(probe process "$NP_PID"), text '$(probe text "$NP_HWND")'" || return 1
    probe clean "$NP_HWND" >/dev/null
    wait_until 2000 frame_follows || fail "the frame went away: $(edges_text)"
}

# With unsaved text the frame stays while Notepad asks, and the second press
# of the double-click meets the close button again: still one question, and
# Notepad neither maximised nor restored behind it.
questions() { probe windows '#32770' | awk -v p="$NP_PID" '$2 == p' | wc -l; }
one_question() { [ "$(questions)" = 1 ] && restored; }
double_click_close_with_unsaved_text() {
    [ "$(probe dirty "$NP_HWND" unsaved)" = ok ] || fail "could not give Notepad unsaved text" || return 1
    button_point "$CLOSE_OFFSET" "$CLOSE_WIDTH"
    double_click "$BX" "$BY"
    local outcome=ok
    if ! wait_until 5000 asks; then
        outcome="no question from Notepad after a double-click on close with unsaved text"
    elif ! holds 1500 one_question; then
        outcome="$(questions) questions from Notepad, state $(notepad_state)"
    fi
    # Every question answered, however many came.
    wait_until 5000 eval '{ [ "$(probe cancel "$NP_PID")" = none ] && ! asks; }' ||
        fail "Notepad's questions could not be answered" || return 1
    probe clean "$NP_HWND" >/dev/null
    [ "$outcome" = ok ] || fail "$outcome" || return 1
    [ "$(probe process "$NP_PID")" = running ] || fail "Notepad ended after Cancel"
}

# Last: close ends Notepad, and its frame goes with it.
click_close() {
    probe clean "$NP_HWND" >/dev/null
    button_point "$CLOSE_OFFSET" "$CLOSE_WIDTH"
    click_at "$BX" "$BY"
    wait_until 5000 eval '[ "$(probe process "$NP_PID")" = ended ]' ||
        fail "Notepad still runs after a click on close at ($BX, $BY): window '$(notepad_rect)'" || return 1
    wait_until 5000 eval '[ -z "$(shown_frames)" ]' ||
        fail "frame windows still shown after Notepad closed: $(shown_frames | tr '\n' ';')"
}

# --- run ---------------------------------------------------------------------

# Sourced by another test for its scenarios only.
[ -n "${MOUSE_SCENARIOS_ONLY:-}" ] && return 0

run_scenarios mouse_test \
    drag_title_moves drag_top_rows_resizes drag_left_edge_resizes drag_right_edge_resizes \
    drag_bottom_edge_resizes hover_shows_glow press_released_elsewhere click_minimise \
    click_maximise_and_restore double_click_minimise double_click_maximise double_click_restore \
    window_menu_at_pointer window_menu_escape window_menu_keyboard window_menu_pointer window_menu_front_taken \
    window_menu_escape_inactive close_with_unsaved_text double_click_close_with_unsaved_text click_close
