#!/usr/bin/env bash
# The quorlin binary on a real terminal: the bundled examples in a
# temporary drive C:, driven in a detached tmux session. Checks the options
# form drawn with its boxes, a choice made with Space, a box-drawing
# character typed that is no key, the identifier list browsed to its end and
# ringing the bell at a key it does not take, and that after F10 the
# terminal is back in its normal modes, the status is 0 and no temporary
# list file is left.
# Usage: quorlin_tmux.sh QUORLIN EXAMPLES_DIR. Exit 77 (skipped) without tmux.
set -u
quorlin=$(realpath "$1")
examples=$(realpath "$2")
. "$(dirname "$0")/tmux_session.sh"

drive="$work/drive"
mkdir -p "$drive/examples"
cp "$examples"/*.c "$examples"/*.h "$drive/examples/"

T send-keys -t e2e "cd '$drive'; clear; env -u QUORLIN_DISPLAY -u QUORLIN_KEYS -u NO_COLOR QUORLIN_DRIVE_C='$drive' '$quorlin' 'examples/*.c'; echo EXIT:\$?" Enter

# --- the options form ---
wait_for "╔══════════════════════════════════════════════════════════════════════════════╗"
wait_for "║ PRODUCE IDENTIFIER LIST?          :  NO"
wait_for "╠══════════"
wait_for "╚══════════ F1:HELP  PGUP:TOP  PGDN:BOTTOM   F10:FINISHED   ESC:QUIT ══════════╝"
expect_flag alternate_on 1
# "─" typed as UTF-8 is no key (its code page 437 byte is F10's code): the
# form stays and takes the Space after it.
T send-keys -t e2e -l "─"
T send-keys -t e2e Space
wait_for "║ PRODUCE IDENTIFIER LIST?          :  YES"

# --- the identifier list, browsed to its end ---
T send-keys -t e2e F10
wait_for "║ argc : Variable"
wait_for "║      C:\\EXAMPLES\\HEXDUMP.C 23 30 C:\\EXAMPLES\\WORDCOUNT.C 37 42 48 62"
wait_for "Press the <↓/↑> or <PgUp/PgDn> keys to scroll."
wait_for "Press <F10> to QUIT, <HOME> for top or <END> for bottom."
T send-keys -t e2e End
wait_for "║ words : Variable"
pane | grep -qF "║ argc : Variable" && fail "End left the first identifier in view"

# --- a key the list does not take rings the terminal's bell ---
T set-option -w -t e2e monitor-bell on >/dev/null
expect_flag window_bell_flag 0
T send-keys -t e2e x
for _ in $(seq 50); do [ "$(flag window_bell_flag)" = 1 ] && break; sleep 0.1; done
expect_flag window_bell_flag 1

# --- F10 ends the program; the terminal is given back ---
expect_f10_ends_cleanly "$drive"

echo "quorlin in tmux: all checks passed"
