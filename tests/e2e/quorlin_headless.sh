#!/usr/bin/env bash
# The quorlin binary end to end with no terminal: the bundled examples in a
# temporary drive C:, the options form and the identifier list driven by a
# key script, the last screen read from standard error; the README's
# example; and the start-up settings that are refused.
# Usage: quorlin_headless.sh QUORLIN EXAMPLES_DIR
set -u
quorlin=$(realpath "$1")
examples=$(realpath "$2")
. "$(dirname "$0")/check.sh"
work_on_examples "$examples"
# run KEYS: runs quorlin 'examples/*.c' on drive C: = the work folder.
run() {
  printf '%s' "$1" >"$work/keys"
  env -u NO_COLOR QUORLIN_DISPLAY=none QUORLIN_DRIVE_C="$work" QUORLIN_KEYS="$work/keys" \
    "$quorlin" 'examples/*.c' >"$work/out" 2>"$work/err" </dev/null
  status=$?
}

# The list is left on the screen when the script runs out in the viewer.
run ' <F10>'
check "the run stops in the identifier list with status 2" [ "$status" -eq 2 ]
check "the list shows argc" grep -qF "║ argc : Variable" "$work/err"
check "with its files and lines" grep -qF "C:\\EXAMPLES\\HEXDUMP.C 23 30 C:\\EXAMPLES\\WORDCOUNT.C 37" "$work/err"
check "a defined name is marked as such" grep -qF "║ BYTES_PER_LINE : #defined" "$work/err"
check "the stopped run leaves no list file" bash -c "! ls '$work' | grep -qi '^qzt'"

run ' <F10><F10>'
check "leaving the list ends the program with status 0" [ "$status" -eq 0 ]
check "nothing is said about the key script" bash -c "! grep -qF 'key script' '$work/err'"
check "no temporary list file is left behind" bash -c "! ls '$work' | grep -qi '^qzt'"

run '<Esc>'
check "Esc on the options form ends the program with status 0" [ "$status" -eq 0 ]

# Key scripts are read whole before the start: one that never ends is refused.
QUORLIN_DISPLAY=none QUORLIN_KEYS=/dev/zero "$quorlin" >"$work/out" 2>"$work/err" </dev/null
status=$?
check "a key script that never ends is refused with status 2" [ "$status" -eq 2 ]
check "saying it is too large" grep -qF 'the key script "/dev/zero" (QUORLIN_KEYS) is larger than 16 MB' "$work/err"
env -u NO_COLOR QUORLIN_DISPLAY=none QUORLIN_DRIVE_C="$work" QUORLIN_KEYS=<(printf '<Esc>') \
  "$quorlin" 'examples/*.c' >"$work/out" 2>"$work/err" </dev/null
status=$?
check "a key script from a pipe that ends runs the program" [ "$status" -eq 0 ]

# The README's example: the report to a file, the last screen FINISHED.
run '<Space><Down><Down>xref.txt<Enter><F10>'
check "the README's headless example ends with status 0" [ "$status" -eq 0 ]
check "it writes the report to XREF.TXT" grep -qF "argc : Variable" "$work/XREF.TXT"
check "its last screen says FINISHED" grep -qF "*** FINISHED ***" "$work/err"

# A headless run without a key script says it needs one when it waits.
env -u NO_COLOR -u QUORLIN_KEYS QUORLIN_DISPLAY=none QUORLIN_DRIVE_C="$work" \
  "$quorlin" 'examples/*.c' >"$work/out" 2>"$work/err" </dev/null
status=$?
check "a headless run that waits without a key script ends with status 2" [ "$status" -eq 2 ]
check "and says it needs a key script" grep -qF "needs a key script (QUORLIN_KEYS=FILE)" "$work/err"

# Started in a folder on no drive, the run is refused before it starts.
mkdir -p "$work/notes"
notes=$(cd "$work/notes" && pwd -P)
(cd "$notes" && env -u NO_COLOR QUORLIN_DISPLAY=none QUORLIN_DRIVE_C="$work/examples" \
  "$quorlin" '*.c' >"$work/out" 2>"$work/err" </dev/null)
status=$?
check "a working folder on no drive is refused with status 2" [ "$status" -eq 2 ]
check "naming the folder and the drive settings" \
  grep -qF "the working folder $notes lies on no drive (QUORLIN_DRIVE_C=$work/examples)" "$work/err"

[ "$failures" -eq 0 ] && echo "quorlin headless: all checks passed"
exit $((failures > 0))
