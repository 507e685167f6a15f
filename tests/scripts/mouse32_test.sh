#!/usr/bin/env bash
# The frame of a 32-bit Notepad under the real pointer, in the 64-bit package,
# where tarnwell32.exe's thread hook cuts its caption: drags, the caption
# buttons and the window menu, as tests/scripts/mouse_test.sh drives them on
# the 64-bit Notepad.
# Usage: mouse32_test.sh TARGET BINDIR (working directory BINDIR, Wine
# environment inherited from the harness).
set -u

if [ "${1:-}" = win32 ]; then
    echo "skipped in the win32 package: its own hook serves 32-bit Notepads, as mouse_test.sh tests"
    exit 0
fi

NOTEPAD_BITS=32
MOUSE_SCENARIOS_ONLY=1
source "$(dirname "${BASH_SOURCE[0]}")/mouse_test.sh"

run_scenarios mouse32_test \
    drag_title_moves drag_right_edge_resizes drag_bottom_edge_resizes hover_shows_glow click_minimise \
    click_maximise_and_restore double_click_maximise window_menu_at_pointer window_menu_keyboard \
    window_menu_pointer click_close
