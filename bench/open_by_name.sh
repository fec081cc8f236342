#!/usr/bin/env bash
# Whole runs of quorlin over lower-case host names, named in a list file:
# the nested tree (3,840 files) and one folder of 100,000 files. For each,
# the system calls per file (strace -c -f on a run, less those of a run over
# the list's first file alone) and the CPU time of a run without strace.
# Usage: bench/open_by_name.sh [BUILD_DIR] [FLAT_FILES]
#   BUILD_DIR holds quorlin and bench/make_name_corpus (default build/normal).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-$here/../build/normal}")
flat_files=${2:-100000}
"$here/../tools/ensure_packages.sh" strace

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/make_name_corpus" "$work/c" "$flat_files" >/dev/null
head -n 1 "$work/c/tree.lst" >"$work/c/one.lst"
# One name searched, the report written to XREF.TXT.
printf '%s' '<Space><Down><Down>xref.txt<Enter><PgDn><Up>next_value<Enter><F10>' >"$work/keys"

# run LIST [strace...]: quorlin LIST in the corpus.
run() {
  local list=$1
  shift
  rm -f "$work/c/XREF.TXT"
  (cd "$work/c" && env -u NO_COLOR QUORLIN_DISPLAY=none QUORLIN_DRIVE_C="$work/c" QUORLIN_KEYS="$work/keys" \
    "$@" "$build/quorlin" "$list" >/dev/null 2>"$work/err" </dev/null) || {
    echo "quorlin $list failed:" >&2
    cat "$work/err" >&2
    exit 1
  }
}

# calls LIST: the system calls of a run, and the table by call.
calls() {
  run "$1" strace -c -f -o "$work/strace.$1"
  awk '$NF == "total" { print $4 }' "$work/strace.$1"
}

one=$(calls one.lst)
for list in tree flat; do
  files=$(wc -l <"$work/c/$list.lst")
  total=$(calls "$list.lst")
  echo "== $list: $files files"
  awk -v one="$one" -v total="$total" -v files="$files" \
    'BEGIN { printf "system calls: %d in the run, %d in a run over one file, %.2f per file\n", total, one, (total - one) / (files - 1) }'
  echo "the calls of the run by count:"
  sed -n '3,$p' "$work/strace.$list.lst" | grep -v -- '----' | sort -k4 -n -r | head -n 12
  TIMEFORMAT="CPU time of a run without strace: user %U s, system %S s (wall %R s)"
  time run "$list.lst"
done
