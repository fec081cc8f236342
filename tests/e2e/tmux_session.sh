# Shared by the tmux end-to-end scripts (sourced): a detached tmux session
# "e2e" on a private server, typed into with send-keys and read with
# capture-pane. Without tmux the test is skipped (exit 77). Makes $work,
# removed with the server at exit, and starts a plain shell in a 100 x 40
# pane.
if ! command -v tmux >/dev/null 2>&1; then
  echo "tmux is not installed: skipped"
  exit 77
fi

work=$(mktemp -d)
socket="quorlin-e2e-$$"
export LANG=C.UTF-8
unset TMUX
T() { tmux -u -L "$socket" -f /dev/null "$@"; }
cleanup() {
  T kill-server >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

pane() { T capture-pane -p -t e2e "$@"; }
fail() {
  echo "FAIL: $*"
  echo "--- pane ---"
  pane -S -60
  exit 1
}
# Waits up to 30 s for a text on the pane (capture-pane options may follow).
wait_for() {
  local text=$1
  shift
  for _ in $(seq 300); do
    pane "$@" | grep -qF -- "$text" && return 0
    sleep 0.1
  done
  fail "the pane never showed: $text"
}
flag() { T display-message -p -t e2e "#{$1}"; }
expect_flag() { [ "$(flag "$1")" = "$2" ] || fail "$1 is $(flag "$1"), expected $2"; }
# The shell's terminal modes after a run: canonical input, echo, signals
# and line-end translation all back on.
expect_normal_modes() {
  T send-keys -t e2e "stty -a | tr ' ;' '\n\n' | grep -x -e icanon -e echo -e isig -e icrnl -e onlcr | sort | tr '\n' ' '; echo MODES" Enter
  wait_for "echo icanon icrnl isig onlcr MODES"
}
# After a run: the alternate screen left, the cursor shown, the modes back.
expect_terminal_restored() {
  expect_flag alternate_on 0
  expect_flag cursor_flag 1
  expect_normal_modes
}
# F10 ends the program started with "echo EXIT:$?" after it: status 0, the
# terminal given back and no list file (QZT*) left on the drive folder.
expect_f10_ends_cleanly() {
  T send-keys -t e2e F10
  wait_for "EXIT:0"
  expect_terminal_restored
  local left
  left=$(find "$1" -iname 'qzt*')
  [ -z "$left" ] || fail "temporary files left behind: $left"
}

T new-session -d -s e2e -x 100 -y 40 "env PS1='$ ' bash --norc --noprofile -i" || fail "tmux did not start"
T set-option -t e2e status off >/dev/null
