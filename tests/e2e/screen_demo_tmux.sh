#!/usr/bin/env bash
# The screen layer on a real terminal: runs the screen demo in a detached
# tmux session, types with send-keys and reads the pane with capture-pane.
# Checks boxes and text, the keys, colour and monochrome rendering, resizing
# below 80 x 25 (keys held meanwhile), Ctrl-C and Ctrl-\, an idle prompt
# costing no CPU, the underline cursor, that after each exit the terminal is
# back in its normal modes with the last screen printed, and that a terminal
# without cursor addressing is refused.
# Usage: screen_demo_tmux.sh SCREEN_DEMO. Exit 77 (skipped) without tmux.
set -u
demo=$1
. "$(dirname "$0")/tmux_session.sh"

# Runs the demo from the pane's shell with extra environment settings.
start_demo() {
  # The last run's screen is printed at its exit: clear it first, so that the
  # prompt waited for is the new run's.
  T send-keys -t e2e "clear" Enter
  for _ in $(seq 300); do
    pane | grep -qF "ENTER A NAME" || break
    sleep 0.1
  done
  T send-keys -t e2e "clear; env -u QUORLIN_DISPLAY -u QUORLIN_KEYS -u NO_COLOR $* sh -c 'echo \$\$ > $work/pid; exec $demo $work/sample.txt'; echo EXIT:\$?" Enter
  wait_for "ENTER A NAME"
}

for n in $(seq 40); do echo "line $n of the sample"; done >"$work/sample.txt"

# --- colour run: boxes, keys, the idle prompt, the normal exit ---
start_demo
wait_for "╔══════════"
wait_for "║ NAME:"
wait_for "╚══════════"
expect_flag alternate_on 1

pid=$(cat "$work/pid")
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
before=$(ticks)
sleep 1
after=$(ticks)
[ $((after - before)) -le 5 ] || fail "the prompt used $((after - before)) CPU ticks in 1 s of waiting"
[ "$(awk '{print $3}' "/proc/$pid/stat")" = S ] || fail "the waiting demo is not asleep"

border_row=$(pane -e | grep -m1 "ENTER A NAME")
case $border_row in *"44m"*) ;; *) fail "window not drawn on blue: $border_row" ;; esac

T send-keys -t e2e "abc" BSpace "de" Home "Z"
T send-keys -t e2e F10
wait_for "LAST KEY: F10  TEXT: [Zbde]"
wait_for "║ NAME:   Zbde "
for key in F1:F1 F2:F2 PPage:PgUp NPage:PgDn Up:Up Down:Down; do
  T send-keys -t e2e "${key%%:*}"
  wait_for "LAST KEY: ${key##*:}  TEXT: [Zbde]"
done
T send-keys -t e2e IC
wait_for "     Ins"
T send-keys -t e2e "Y" IC Home DC End Left "q" Enter
wait_for "LAST KEY: Enter  TEXT: [Zbdq]"

wait_for "line 1 of the sample"
T send-keys -t e2e End
wait_for "line 40 of the sample"
pane | grep -qF "line 1 of the sample" && fail "End left the first line in view"
T send-keys -t e2e Home
wait_for "line 1 of the sample"
# A key typed while the screen is hidden waits until it shows again.
T resize-window -t e2e -x 60 -y 20
wait_for "Enlarge the terminal to 80 x 25 (now 60 x 20)"
T send-keys -t e2e Escape
sleep 0.5
pane | grep -qF "EXIT:" && fail "a key acted while the screen was hidden"
T resize-window -t e2e -x 100 -y 40
wait_for "EXIT:0"
wait_for "DEMO ENDED, NAME: [Zbdq]"
expect_terminal_restored

# --- monochrome run: reverse video, no colours; resizing; Ctrl-C ---
start_demo NO_COLOR=1
field_row=$(pane -e | grep -m1 "NAME:")
case $field_row in *"7m"*) ;; *) fail "the field is not in reverse video: $field_row" ;; esac
case $field_row in *"[4"[0-7]"m"* | *";4"[0-7]"m"*) fail "colours on a monochrome screen: $field_row" ;; esac

T resize-window -t e2e -x 70 -y 20
wait_for "Enlarge the terminal to 80 x 25 (now 70 x 20)"
T resize-window -t e2e -x 40 -y 20
wait_for "Enlarge to 80 x 25 (now 40 x 20)"
T resize-window -t e2e -x 100 -y 40
wait_for "║ NAME:"
pane | grep -qF "Enlarge the terminal" && fail "the request to enlarge stayed after the resize"

T send-keys -t e2e "x" C-c
wait_for "EXIT:130"
wait_for "quorlin: stopped by signal 2"
wait_for "║ NAME:   x"
expect_terminal_restored

# --- Ctrl-\ (SIGQUIT) ends the run in order, as Ctrl-C does ---
start_demo
T send-keys -t e2e "y" 'C-\'
wait_for "EXIT:131"
wait_for "quorlin: stopped by signal 3"
wait_for "║ NAME:   y"
expect_terminal_restored

# --- the cursor is the PC's underline where the terminal can set its shape,
# and the terminal's own shape again at exit; the bytes sent are recorded ---
T send-keys -t e2e "clear; env -u QUORLIN_DISPLAY -u QUORLIN_KEYS TERM=tmux-256color script -q -e -c '$demo' $work/tty.raw; echo EXIT:\$?" Enter
wait_for "ENTER A NAME"
T send-keys -t e2e Escape
wait_for "EXIT:0"
sent=$(tr '\033' '~' <"$work/tty.raw")
case $sent in *"~[3 q"*"~[2 q"*) ;; *) fail "no underline cursor set and reset: $sent" ;; esac
case ${sent##*"~[3 q"} in *"~[2 q"*) ;; *) fail "the cursor shape was not put back at exit" ;; esac
T send-keys -t e2e "clear; env -u QUORLIN_DISPLAY -u QUORLIN_KEYS TERM=screen script -q -e -c '$demo' $work/tty.raw; echo EXIT:\$?" Enter
wait_for "ENTER A NAME"
T send-keys -t e2e Escape
wait_for "EXIT:0"
grep -q " q" "$work/tty.raw" && fail "a cursor shape was sent to a terminal that cannot set one"

# --- a terminal that cannot move its cursor is refused, left as it was ---
T send-keys -t e2e "clear; env -u QUORLIN_DISPLAY TERM=dumb $demo; echo EXIT:\$?" Enter
wait_for "EXIT:1"
wait_for 'quorlin: the terminal type "dumb" cannot move the cursor'
pane | grep -qF "╔" && fail "a screen was drawn on the dumb terminal"
expect_terminal_restored

echo "screen demo in tmux: all checks passed"
