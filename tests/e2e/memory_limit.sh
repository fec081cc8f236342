#!/usr/bin/env bash
# Memory that really runs out: ALL IDENTIFIERS with line numbers on the
# generated 70 MB corpus, under an address-space cap of 32 MB, shows the
# memory error screen and ends with status 0, with no report written. (The
# run needs between 48 and 56 MB of address space, so 64 MB lets it finish.)
# Usage: memory_limit.sh QUORLIN MAKE_C_CORPUS, or memory_limit.sh --skip
# where the build cannot run under a cap (the sanitizers reserve more).
set -u
if [ "$1" = --skip ]; then
  echo "skipped: this build cannot run under an address-space cap"
  exit 77
fi
quorlin=$(realpath "$1")
make_c_corpus=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/check.sh"

"$make_c_corpus" "$work/c" 70 lf 205000 >/dev/null
(cd "$work/c" && find . -name '*.[ch]' | sort | sed 's|^\./|\\|; s|/|\\|g') >"$work/c/files.lst"
printf ' <Down><Down>xref.txt<Enter><F10>' >"$work/keys"
(
  ulimit -v 32768
  cd "$work/c"
  env QUORLIN_DISPLAY=none QUORLIN_DRIVE_C="$work/c" QUORLIN_KEYS="$work/keys" \
    "$quorlin" files.lst >"$work/out" 2>"$work/err" </dev/null
)
status=$?
check "the run ends with status 0" [ "$status" -eq 0 ]
check "on the memory error screen" grep -qF "***** M E M O R Y  E R R O R *****" "$work/err"
check "with the advice for all identifiers" \
  grep -qF "you specified a search for all identifiers with line numbers, you" "$work/err"
check "no report is written" bash -c "! ls '$work/c' | grep -qi '^xref.txt$'"
check "no list file is left" bash -c "! ls '$work/c' | grep -qi '^qzt'"

[ "$failures" -eq 0 ] && echo "memory limit: all checks passed"
exit $((failures > 0))
