#!/usr/bin/env bash
# The screen keeps up with the sort of a grown identifier table, in tmux:
# a source of 300,000 names shows " --- SORTING --- " on the terminal
# before the identifier list's file is made; the run then shows its list,
# ends with status 0 on F10 and gives the terminal back.
# Usage: sorting_tmux.sh QUORLIN. Exit 77 (skipped) without tmux.
set -u
quorlin=$(realpath "$1")
. "$(dirname "$0")/tmux_session.sh"
. "$(dirname "$0")/names_source.sh"

drive="$work/drive"
mkdir -p "$drive"
make_names_source "$drive/names.c"
printf '<Space><F10>' >"$work/keys"

T send-keys -t e2e "cd '$drive'; clear; env -u QUORLIN_DISPLAY -u NO_COLOR QUORLIN_DRIVE_C='$drive' QUORLIN_KEYS='$work/keys' '$quorlin' '*.c'; echo EXIT:\$?" Enter

# The pane is read every 20 ms until the list's file is made; the file is
# looked for after each reading, so a reading that shows the sorting box
# and is followed by no file was drawn before the report began.
shown_while_sorting=0
SECONDS=0
until compgen -G "$drive/QZT1*" >/dev/null; do
  [ $SECONDS -lt 60 ] || fail "the list's file was never made"
  screen=$(pane)
  if [[ $screen == *' --- SORTING --- '* ]] && ! compgen -G "$drive/QZT1*" >/dev/null; then
    shown_while_sorting=$((shown_while_sorting + 1))
  fi
  sleep 0.02
done
[ "$shown_while_sorting" -gt 0 ] || fail "--- SORTING --- never reached the terminal during the sort"
echo "ok: --- SORTING --- shown in $shown_while_sorting readings during the sort"

wait_for "Press <F10> to QUIT"
wait_for "║ table_entry_sorted_by_its_number_000000 : Variable"
expect_f10_ends_cleanly "$drive"
echo "ok: the run showed its list and ended"
