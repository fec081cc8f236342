#!/usr/bin/env bash
# The README's "From scripts" examples, run as written in a project with
# src/*.c, each compared byte for byte with the same run made through the
# options form by a key script.
# Usage: readme_examples.sh QUORLIN EXAMPLES_DIR README
set -u
quorlin=$(realpath "$1")
examples=$(realpath "$2")
readme=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/src" "$work/bin"
cp "$examples"/*.c "$examples"/*.h "$work/src/"
ln -s "$quorlin" "$work/bin/quorlin"
cd "$work"
. "$here/check.sh"

export QUORLIN_DRIVE_C="$work" TERM=dumb
unset NO_COLOR QUORLIN_DISPLAY QUORLIN_KEYS
# example COMMAND: the README's command line, run as it stands.
example() {
  check "the README shows: $1" grep -qxF -- "$1" "$readme"
  PATH="$work/bin:$PATH" bash -c "${1% | less} >'$work/stdout'" 2>"$work/err" </dev/null
  status=$?
  check "it ends with status 0" [ "$status" -eq 0 ]
}
# form KEYS: the same run through the options form.
form() {
  printf '%s' "$1" >"$work/keys"
  QUORLIN_DISPLAY=none QUORLIN_KEYS="$work/keys" "$quorlin" 'src/*.c' >/dev/null 2>"$work/err" </dev/null
  status=$?
  check "the form run ends with status 0" [ "$status" -eq 0 ]
}
del6='<Del><Del><Del><Del><Del><Del>'

example "quorlin --run --produce-identifier-list=yes --search-for=functions --output-file=xref.txt 'src/*.c'"
mv XREF.TXT batch.txt
form "<Space><Down><Down>${del6}xref.txt<Enter><PgUp><PgDn><Up><Space><F10>"
check "the cross-reference of functions is the form run's" cmp XREF.TXT batch.txt
rm -f XREF.TXT batch.txt

example "quorlin --run --print-source-code-listing=yes --indentation-style=1 --add-structure-outlining=yes --output-file=- 'src/*.c' | less"
form "<Down><Space><Down>${del6}listing.txt<Enter><PgUp>$(printf '<Down>%.0s' {1..9})<Del><Del><Del><Del>1<Enter><Enter><Enter><Space><F10>"
check "the listing on standard output is the form run's listing file" cmp LISTING.TXT stdout
rm -f LISTING.TXT

example "quorlin --run --print-source-code-listing=yes --extractions=yes --extract=10-20 --extract=src/rpn.c=1-5,40:60 --output-file=parts.txt 'src/*.c'"
mv PARTS.TXT batch.txt
# The prompts come in the order of the files: hexdump, rpn, stack, wordcount.
form "<Down><Space><Down>${del6}parts.txt<Enter><PgUp>$(printf '<Down>%.0s' {1..11})<Space><F10>\
10-20<Enter><Enter>1-5<Enter>40:60<Enter><Enter>10-20<Enter><Enter>10-20<Enter><Enter>"
check "the extractions are the form run's" cmp PARTS.TXT batch.txt

[ "$failures" -eq 0 ] && echo "README examples: all checks passed"
exit $((failures > 0))
