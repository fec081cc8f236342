#!/usr/bin/env bash
# The screen demo as a whole process with no terminal: QUORLIN_DISPLAY=none
# and a key script. The last screen goes to standard error; a script that
# runs out stops the run with status 2; a bad script is refused at once;
# with no terminal to open the run fails with a message.
# Usage: screen_demo_headless.sh SCREEN_DEMO
set -u
demo=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/check.sh"

printf 'first line\r\nsecond line\n' >"$work/sample.txt"
# keys: KEYS [ARGS...]; runs the demo and leaves status, err and out.
run() {
  printf '%s' "$1" >"$work/keys"
  shift
  env -u NO_COLOR QUORLIN_DISPLAY=none QUORLIN_KEYS="$work/keys" "$demo" "$@" >"$work/out" 2>"$work/err" </dev/null
  status=$?
}

run 'ab<Backspace>c<Home>X<Enter><End><Esc>' "$work/sample.txt"
check "a whole run ends with status 0" [ "$status" -eq 0 ]
check "the last screen, and nothing else, is on standard error" \
  [ "$(cat "$work/err")" = "DEMO ENDED, NAME: [Xc]" ]
check "standard output stays empty" [ ! -s "$work/out" ]

run 'ab'
check "a script that runs out ends with status 2" [ "$status" -eq 2 ]
check "the screen is shown first" grep -qF "║ NAME:   ab" "$work/err"
check "then one line says why" \
  [ "$(tail -n 1 "$work/err")" = "quorlin: the key script ended while the program waited for a key" ]

run $'ab\n<Enter><Bogus>'
check "an unknown key name is refused with status 2" [ "$status" -eq 2 ]
check "naming the key and its place" grep -qF "<Bogus> in the key script" "$work/err"
check "at its line and column" grep -qF "line 2, column 8" "$work/err"
check "before the program starts" bash -c "! grep -qF 'ENTER A NAME' '$work/err'"

if command -v setsid >/dev/null 2>&1; then
  env -u QUORLIN_DISPLAY -u QUORLIN_KEYS setsid -w "$demo" >"$work/out" 2>"$work/err" </dev/null
  status=$?
  check "without a terminal and without QUORLIN_DISPLAY=none the run fails with status 1" [ "$status" -eq 1 ]
  check "saying that the terminal could not be opened" grep -qF "cannot open the terminal /dev/tty" "$work/err"
fi

[ "$failures" -eq 0 ] && echo "screen demo headless: all checks passed"
exit $((failures > 0))
