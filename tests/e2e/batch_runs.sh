#!/usr/bin/env bash
# Batch runs of the quorlin binary end to end, with no terminal at all: for
# every field of the options form, a --run run writes the same bytes as the
# same choice made on the form by a key script; refused command lines say
# why, exit 2 and create nothing; failures exit 1 with their message.
# Usage: batch_runs.sh QUORLIN EXAMPLES_DIR
set -u
quorlin=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
examples=$(realpath "$2")
. "$here/check.sh"
work_on_examples "$examples"

# Everything runs as in a script: no terminal, TERM=dumb, drive C: = $work.
quorlin_env() {
  env -u NO_COLOR -u QUORLIN_DISPLAY -u QUORLIN_KEYS TERM=dumb QUORLIN_DRIVE_C="$work" \
    QUORLIN_PRINTER="$printer" "$@" </dev/null
}
printer="$work/printer"
# batch ARGS...: a batch run; output in $work/out, messages in $work/err.
batch() {
  quorlin_env setsid "$quorlin" "$@" >"$work/out" 2>"$work/err"
  status=$?
}
# form KEYS PATTERN: the same run through the options form, headless.
form() {
  printf '%s' "$1" >"$work/keys"
  quorlin_env QUORLIN_DISPLAY=none QUORLIN_KEYS="$work/keys" "$quorlin" "$2" >"$work/form_out" 2>"$work/err"
  status=$?
}
clean() { rm -f "$work"/OUT.TXT "$work"/printer "$work"/QZT* "$work"/screen.lst; }

repeat() {
  local out="" i
  for ((i = 0; i < $2; i++)); do out+=$1; done
  printf '%s' "$out"
}
# Keys from row 2 to a field's row (rows 10 and 16 are separators).
to_row() {
  if [ "$1" -le 9 ]; then repeat '<Down>' $(($1 - 2))
  elif [ "$1" -le 15 ]; then repeat '<Down>' $(($1 - 3))
  else printf '<PgDn>'; repeat '<Up>' $((20 - $1)); fi
}
clear_number='<Del><Del><Del><Del>'
# A listing and an identifier list into out.txt: the common part of the
# cases, on the form rows 2, 3 and 4; the cursor then goes back to row 2.
base_options=(--produce-identifier-list=yes --print-source-code-listing=yes --output-file=out.txt)
base_keys="<Space><Down><Space><Down>$(repeat '<Del>' 6)out.txt<Enter><PgUp>"
files=4  # the .c files of the examples

# Each case: its options, the keys that make the same choices on the form
# from row 2, and the keys of the prompts after F10.
cases=(
  "--produce-identifier-list=no|<Space>|"
  "--print-source-code-listing=no|$(to_row 3)<Space>|"
  "--output-file=PRINTER|$(to_row 4)<Space><Space>|"
  "--lines-per-page=20|$(to_row 5)${clear_number}20<Enter>|"
  "--lines-per-page=0|$(to_row 5)${clear_number}0<Enter>|"
  "--left-margin=6|$(to_row 6)${clear_number}6<Enter>|"
  "--right-margin=50|$(to_row 7)${clear_number}50<Enter>|"
  "--initial-form-feed=yes|$(to_row 8)<Space>|"
  "--post-form-feed=no|$(to_row 9)<Space>|"
  "--source-listing-indentation-level=7 --indentation-style=1|$(to_row 11)${clear_number}7<Enter>${clear_number}1<Enter>|"
  "--indentation-style=2|$(to_row 12)${clear_number}2<Enter>|"
  "--supply-line-numbers=yes|$(to_row 13)<Space>|"
  "--extractions=yes --extract=3-5,20:22|$(to_row 14)<Space>|$(repeat '3-5<Enter>20:22<Enter><Enter>' $files)"
  "--extractions=yes --extract=examples/rpn.c=7|$(to_row 14)<Space>|<Enter>7<Enter><Enter><Enter><Enter>"
  "--add-structure-outlining=yes --indentation-style=1|$(to_row 12)${clear_number}1<Enter><Enter><Enter><Space>|"
  "--include-line-numbers=no|$(to_row 17)<Space>|"
  "--identifier-list-indentation-level=9|$(to_row 18)${clear_number}9<Enter>|"
  "--search-for=functions|$(to_row 19)<Space>|"
  "--search-for=VARIABLES|$(to_row 19)<Space><Space>|"
  "--search-for=defined|$(to_row 19)<Space><Space><Space>|"
  "--search-for=main|$(to_row 19)$(repeat '<Del>' 15)main<Enter>|"
  "--search-name=stack|$(to_row 19)$(repeat '<Del>' 15)stack<Enter>|"
  "--sorting=case-sensitive|$(to_row 20)<Space>|"
)
for case in "${cases[@]}"; do
  IFS='|' read -r options keys prompts <<<"$case"
  read -ra extra <<<"$options"
  clean
  form "$base_keys$keys<F10>$prompts" 'examples/*.c'
  form_status=$status
  cp "$work/OUT.TXT" "$work/expected" 2>/dev/null || cp "$work/printer" "$work/expected" 2>/dev/null ||
    : >"$work/expected"
  clean
  # The case's own options replace the common ones of the same field.
  given=()
  for option in "${base_options[@]}"; do
    [[ " $options" == *" ${option%%=*}="* ]] || given+=("$option")
  done
  batch --run "${given[@]}" "${extra[@]}" 'examples/*.c'
  cp "$work/OUT.TXT" "$work/got" 2>/dev/null || cp "$work/printer" "$work/got" 2>/dev/null || : >"$work/got"
  check "$options: the form run ends with 0" [ "$form_status" -eq 0 ]
  check "$options: the batch run ends with 0 and writes nothing else" \
    bash -c "[ $status -eq 0 ] && [ ! -s '$work/out' ] && [ ! -s '$work/err' ]"
  check "$options: the batch output is the form run's, byte for byte" \
    bash -c "[ -s '$work/expected' ] && cmp '$work/expected' '$work/got'"
done

# --output-file=- writes standard output as the file is written.
clean
batch --run "${base_options[@]}" --lines-per-page=30 'examples/*.c'
mv "$work/OUT.TXT" "$work/expected"
batch --run --produce-identifier-list=yes --print-source-code-listing=yes --output-file=- --lines-per-page=30 \
  'examples/*.c'
check "--output-file=- writes the output file's bytes to standard output" cmp "$work/expected" "$work/out"

# SCREEN: the identifier list as the viewer's list file holds it, copied
# while the viewer shows it in a terminal (tmux).
mkdir "$work/big"
awk 'BEGIN { for (j = 0; j < 40; j++) for (i = 0; i < 3000; i++) print "v" i ";" }' >"$work/big/many.c"
clean
# copy_shown_list: runs the form in tmux, copies the list file to screen.lst
# once the viewer shows the list, then leaves the viewer.
copy_shown_list() {
  local socket="quorlin-batch-$$"
  T() { tmux -L "$socket" -f /dev/null "$@"; }
  T new-session -d -s list -x 80 -y 25 \
    "cd '$work' && env -u NO_COLOR -u QUORLIN_DISPLAY -u QUORLIN_KEYS QUORLIN_DRIVE_C='$work' '$quorlin' 'big/*.c'"
  for _ in $(seq 300); do T capture-pane -p -t list | grep -qF "PRODUCE IDENTIFIER LIST" && break; sleep 0.1; done
  T send-keys -t list Space F10
  for _ in $(seq 300); do T capture-pane -p -t list | grep -qF " : Variable" && break; sleep 0.1; done
  cp "$work"/QZT1*.DAT "$work/screen.lst"
  T send-keys -t list F10
  sleep 0.3
  T kill-server 2>/dev/null
}
if command -v tmux >/dev/null 2>&1; then
  copy_shown_list
  batch --run --produce-identifier-list=yes 'big/*.c'
  check "SCREEN: the identifier list on standard output is the list file the viewer shows" cmp "$work/screen.lst" "$work/out"
else
  echo "tmux is not installed: the SCREEN list comparison is skipped"
fi
batch --run --print-source-code-listing=yes --indentation-style=2 'examples/*.c'
form "<Down><Space><PgUp>$(to_row 12)${clear_number}2<Enter><F10><Space>" 'examples/*.c'
check "SCREEN: the listing on standard output is the screen listing of the form run" \
  bash -c "[ $status -eq 0 ] && [ -s '$work/out' ] && cmp '$work/form_out' '$work/out'"

# Refused command lines: a message naming the option, status 2, no file.
refusals=(
  "--lines-per-page=1001|--lines-per-page=1001 is not allowed; --lines-per-page takes a number from 0 to 1000"
  "--left-margin=12a|--left-margin takes a number from 0 to 80"
  "--indentation-style=3|--indentation-style takes a number from 0 to 2"
  "--right-margin=|--right-margin needs a value: a number from 0 to 500"
  "--initial-form-feed=maybe|--initial-form-feed takes yes or no"
  "--sorting=fast|--sorting takes case-insensitive or case-sensitive"
  "--colour=yes|unknown option --colour"
  "-x|unknown option -x"
  "--run=now|--run takes no value"
  "--lines-per-page=20 --lines-per-page=30|--lines-per-page=20 and --lines-per-page=30 conflict"
  "--search-for=main --search-name=stack|--search-for=main and --search-name=stack conflict"
  "--search-name=FUNCTIONS|--search-name=FUNCTIONS is not allowed"
  "--extract=3-5|--extract needs --extractions=yes"
  "--extractions=yes --extract=3-x|--extract=3-x is not allowed"
  "--extractions=yes --extract=NOFILE.C=3|--extract names NOFILE.C, which is not one of the run's files"
  "--output-file=nodir/out.txt|--output-file=NODIR\\OUT.TXT is not allowed: its folder does not exist"
)
for refusal in "${refusals[@]}"; do
  IFS='|' read -r options message <<<"$refusal"
  read -ra given <<<"$options"
  clean
  ls -R "$work" >"$work/before"
  batch --run --produce-identifier-list=yes --print-source-code-listing=yes "${given[@]}" 'examples/*.c'
  check "$options: refused with status 2" [ "$status" -eq 2 ]
  check "$options: the message says why" grep -qF -- "$message" "$work/err"
  check "$options: no file is created" bash -c "ls -R '$work' | cmp -s - '$work/before' && [ ! -s '$work/out' ]"
done
batch --run
check "--run without a file argument is refused with status 2" \
  bash -c "[ $status -eq 2 ] && grep -qF -- '--run needs a file argument' '$work/err'"
batch --run 'examples/*.c' --force
check "an option after the file argument is refused with status 2" \
  bash -c "[ $status -eq 2 ] && grep -qF -- 'option --force after the file argument' '$work/err'"
batch --output-file=- 'examples/*.c'
check "--output-file=- without --run is refused with status 2 and makes no file" \
  bash -c "[ $status -eq 2 ] && grep -qF -- '--output-file=- needs --run' '$work/err' && [ ! -e '$work/-' ]"

# Failures of a run: status 1, the message on standard error.
clean
: >"$work/OUT.TXT"
batch --run --produce-identifier-list=yes --output-file=out.txt 'examples/*.c'
check "an existing output file is refused without --force (status 1)" \
  bash -c "[ $status -eq 1 ] && grep -qF 'OUT.TXT exists; --force replaces it' '$work/err' && [ ! -s '$work/OUT.TXT' ]"
batch --run --produce-identifier-list=yes --output-file=out.txt --force 'examples/*.c'
check "--force replaces it (status 0)" bash -c "[ $status -eq 0 ] && [ -s '$work/OUT.TXT' ]"
printer=""
batch --run --produce-identifier-list=yes --output-file=printer 'examples/*.c'
printer="$work/printer"
check "no printer: status 1 with a message" \
  bash -c "[ $status -eq 1 ] && grep -qF 'the printer is not ready' '$work/err'"
batch --run --produce-identifier-list=yes 'nothing/*.c'
check "no files: status 1 with the screen's message" \
  bash -c "[ $status -eq 1 ] && grep -qF 'nothing/*.c -- No Files Found' '$work/err'"
# A source that cannot be read fails the run before anything is written,
# whether a list file named it or a pattern found it. A link to nothing
# cannot be read even by root; a pattern finds only files, so there the
# file is one without permissions, which only a user other than root
# cannot read.
clean
ln -s gone.c "$work/examples/dangling.c"
printf 'examples/rpn.c\nexamples/dangling.c\n' >"$work/sources.lst"
batch --run --produce-identifier-list=yes --output-file=out.txt sources.lst
check "a source a list file named that cannot be opened: status 1, the collection's message, no report" \
  bash -c "[ $status -eq 1 ] &&
           grep -qF 'examples/dangling.c source file does not exist or could not be opened' '$work/err' &&
           [ ! -e '$work/OUT.TXT' ]"
rm "$work/examples/dangling.c" "$work/sources.lst"
if [ "$(id -u)" -ne 0 ]; then
  cp "$work/examples/rpn.c" "$work/examples/locked.c"
  chmod 000 "$work/examples/locked.c"
  batch --run --produce-identifier-list=yes --output-file=out.txt 'examples/*.c'
  check "a source a pattern found that cannot be opened: status 1, its name, no report" \
    bash -c "[ $status -eq 1 ] && grep -qF 'Cannot open C:\\EXAMPLES\\LOCKED.C' '$work/err' && [ ! -e '$work/OUT.TXT' ]"
  rm -f "$work/examples/locked.c"
else
  echo "skipped as root: a source a pattern found that cannot be opened"
fi
printf 'int main(void)\n{\n  puts("open;\n}\n' >"$work/examples/quote.c"
batch --run --produce-identifier-list=yes 'examples/*.c'
check "an unmatched quote: status 1 with the screen's message" \
  bash -c "[ $status -eq 1 ] && grep -qF 'ERROR --- Unmatched double quotation mark' '$work/err' &&
           grep -qF 'File:  C:\\EXAMPLES\\QUOTE.C   Line number:  3' '$work/err'"
rm "$work/examples/quote.c"

# --help and --version without a terminal.
for answer in --help --version; do
  quorlin_env env -u TERM setsid "$quorlin" "$answer" >"$work/out" 2>"$work/err"
  status=$?
  check "$answer without a terminal: status 0, the text on standard output" \
    bash -c "[ $status -eq 0 ] && [ -s '$work/out' ] && [ ! -s '$work/err' ]"
done

[ "$failures" -eq 0 ] && echo "batch runs: all checks passed"
exit $((failures > 0))
