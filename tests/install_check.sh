#!/usr/bin/env bash
# cmake --install puts the program and its manual page under the prefix,
# and the installed program answers and runs.
# Usage: install_check.sh CMAKE BUILD_DIR EXAMPLES_DIR
set -u
cmake=$1 build=$2 examples=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }
"$cmake" --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
[ -x "$prefix/bin/quorlin" ] || fail "no bin/quorlin"
[ -f "$prefix/share/man/man1/quorlin.1" ] || fail "no share/man/man1/quorlin.1"
"$prefix/bin/quorlin" --version </dev/null | grep -q '^quorlin ' || fail "the installed quorlin --version"
(cd "$examples" && QUORLIN_DRIVE_C="$examples" "$prefix/bin/quorlin" --run --produce-identifier-list=yes --search-for=functions \
  '*.c' </dev/null 2>/dev/null) | grep -q 'main : Function' || fail "a batch run of the installed quorlin"
[ "$status" -eq 0 ] && echo "ok: installed and run"
exit "$status"
