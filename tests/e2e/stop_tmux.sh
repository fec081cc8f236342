#!/usr/bin/env bash
# Stop signals at each phase of a run on a real terminal, in tmux: Ctrl-C
# typed at the terminal, SIGTERM and SIGHUP sent to the program, one and two
# of each. Every run ends within half a second with status 128 + N, the
# terminal's modes are as before (`stty -a` unchanged), a single signal
# leaves the last screen printed, and the drive holds exactly what it held
# before. Also: the screen keeps up with long work ("Printing..." while a
# slow print command takes the report, "Placing variable/function names
# into" while a slow reader takes it from a FIFO), and two runs in one
# folder both reach their identifier list. Runs go eight at a time, each in
# a session of its own.
# Usage: stop_tmux.sh QUORLIN. Exit 77 (skipped) without tmux.
set -u
quorlin=$(realpath "$1")
. "$(dirname "$0")/tmux_session.sh"
. "$(dirname "$0")/stop_fixture.sh"

# The identifier list on the screen, waiting for keys.
phases_on_terminal="$phases list_browsed"
terminal_phase_keys() { [ "$1" = list_browsed ] && echo '<Space><F10>' || phase_keys "$1"; }
terminal_phase_screen() { [ "$1" = list_browsed ] && echo 'Press <F10> to QUIT' || phase_screen "$1"; }

# start_run SESSION DIR PHASE [KEYS]: a shell session whose function run_case
# runs the program on drive DIR in the phase's way, its pid in DIR.pid, then
# says EXIT:<status> AT:<time in ns> and saves `stty -a` before and after.
start_run() {
  local session=$1 dir=$2 phase=$3 keys=${4:-}
  [ -n "$keys" ] || keys=$(terminal_phase_keys "$phase")
  # A retried case starts again from nothing: the pid and modes of the
  # first attempt would be read as this one's.
  rm -f "$dir.pid" "$dir.stty0" "$dir.stty1"
  printf '%s' "$keys" >"$dir.keys"
  local argument=$(phase_argument "$phase")
  cat >"$dir.env" <<ENV
unset QUORLIN_DISPLAY NO_COLOR
run_case() {
  cd '$dir'
  stty -a >'$dir.stty0'
  QUORLIN_DRIVE_C='$dir' QUORLIN_KEYS='$dir.keys' QUORLIN_PRINTER='$(printer_for "$dir")' \
    sh -c 'echo \$\$ >"\$0"; exec "\$@"' '$dir.pid' '$quorlin' ${argument:+"'$argument'"}
  echo "EXIT:\$? AT:\$(date +%s%N)"
  stty -a >'$dir.stty1'
}
ENV
  T new-session -d -s "$session" -x 100 -y 40 "env PS1='$ ' bash --norc --noprofile -i" || return 1
  T send-keys -t "$session" ". '$dir.env'; clear; run_case" Enter
  SECONDS=0
  until [ -s "$dir.pid" ]; do
    [ $SECONDS -lt 10 ] || return 1
    sleep 0.01
  done
}

session_shows() { T capture-pane -p -t "$1" | grep -qF -- "$2"; }
# wait_shown SESSION TEXT: up to 10 s.
wait_shown() {
  for _ in $(seq 200); do
    session_shows "$1" "$2" && return 0
    sleep 0.05
  done
  return 1
}

terminal_case() {
  local phase=$1 signal=$2 count=$3
  local name="$phase-$signal-$count" dir="$work/$phase-$signal-$count"
  make_drive "$phase" "$dir"
  snapshot "$dir" >"$dir.before"
  start_run "$name" "$dir" "$phase" || { echo "FAIL: $name: the run did not start"; return; }
  local pid=$(cat "$dir.pid")
  local reached
  if [ "$phase" = list_browsed ]; then
    wait_shown "$name" 'Press <F10> to QUIT'
  else
    wait_for_phase "$phase" "$dir" "$pid"
  fi
  reached=$?
  local start=$(date +%s%N)
  if [ "$signal" = INT ]; then
    local keys=(C-c)
    [ "$count" = 2 ] && keys=(C-c C-c)
    T send-keys -t "$name" "${keys[@]}"
  else
    kill -"$signal" "$pid"
    [ "$count" = 2 ] && kill -"$signal" "$pid" 2>/dev/null
  fi
  local problems=""
  [ "$reached" = 0 ] || problems+=" the run never reached the phase;"
  if wait_shown "$name" 'EXIT:'; then
    local said=$(T capture-pane -p -t "$name" | grep -o 'EXIT:[0-9]* AT:[0-9]*')
    local status=${said#EXIT:}
    status=${status%% *}
    local took=$(((${said##*AT:} - start) / 1000000))
    [ "$status" = $((128 + $(signal_number "$signal"))) ] || problems+=" status $status;"
    [ "$took" -lt 500 ] || problems+=" took $took ms;"
    if [ "$count" = 1 ]; then
      session_shows "$name" "$(terminal_phase_screen "$phase")" || problems+=" last screen not printed;"
    fi
    for _ in $(seq 100); do [ -s "$dir.stty1" ] && break; sleep 0.02; done
    diff "$dir.stty0" "$dir.stty1" >/dev/null || problems+=" stty -a changed;"
  else
    problems+=" the run did not end;"
    kill -KILL "$pid" 2>/dev/null
  fi
  snapshot "$dir" | diff "$dir.before" - >"$dir.diff" || problems+=" the drive changed: $(tr '\n' ' ' <"$dir.diff");"
  if [ -z "$problems" ]; then
    echo "ok: $name"
  else
    echo "FAIL: $name:$problems"
    T capture-pane -p -t "$name" | grep -v '^ *$' | tail -8 | sed 's/^/  /'
  fi
  T kill-session -t "$name"
  rm -rf "$dir"
}

cases=()
for phase in $phases_on_terminal; do
  for signal in INT TERM HUP; do
    for count in 1 2; do cases+=("$phase $signal $count"); done
  done
done
results="$work/results"
for ((i = 0; i < ${#cases[@]}; i += 8)); do
  for c in "${cases[@]:i:8}"; do retried terminal_case $c >"$results.$i.${c// /-}" & done
  wait
done
cat "$results".*
failures=$(cat "$results".* | grep -c '^FAIL')

# --- the screen during long work ---
dir="$work/printing"
make_drive printer "$dir"
start_run printing "$dir" printer || fail "the printing run did not start"
pid=$(cat "$dir.pid")
wait_for_phase printer "$dir" "$pid" || fail "the print command never started"
wait_shown printing 'Printing...' || fail "Printing... never reached the terminal"
kill -0 "$pid" 2>/dev/null || fail "the report was no longer being printed"
echo "ok: Printing... shown while the report is printed"
T send-keys -t printing C-c
wait_shown printing 'EXIT:130' || fail "Ctrl-C did not stop the printing run"

dir="$work/placing"
make_drive fifo "$dir"
ln "$work/big.c" "$dir/big.c"
start_run placing "$dir" fifo || fail "the FIFO run did not start"
(while IFS= read -r line; do sleep 0.002; done <"$dir/out.fifo") &
reader=$!
wait_shown placing 'Placing variable/function names into OUT.FIFO' || { T capture-pane -p -t placing; fail "Placing ... never reached the terminal"; }
session_shows placing 'EXIT:' && fail "the report was no longer being written"
echo "ok: Placing variable/function names shown while the report is written"
T send-keys -t placing C-c
wait_shown placing 'EXIT:130' || fail "Ctrl-C did not stop the FIFO run"
kill "$reader" 2>/dev/null

# --- two runs in one folder both reach their list ---
# Both start (and choose the list's name) before either writes its list.
dir="$work/two"
mkdir -p "$dir"
cp "$work/small.c" "$dir/"
for run in first second; do
  start_run "$run" "$dir" scan '<Space>' || fail "the $run run did not start"
  mv "$dir.pid" "$dir.$run.pid"
  wait_shown "$run" 'PRODUCE IDENTIFIER LIST?          :  YES' || fail "the $run run never showed its form"
done
for run in first second; do
  T send-keys -t "$run" F10
  wait_shown "$run" 'Press <F10> to QUIT' || { T capture-pane -p -t "$run"; fail "the $run run never showed its list"; }
  session_shows "$run" "main : Function" || fail "the $run run's list is not its identifier list"
done
[ "$(ls "$dir" | grep -c '^QZT1000[01]\.DAT$')" = 2 ] || fail "two lists expected, found: $(ls "$dir")"
for run in first second; do
  T send-keys -t "$run" F10
  wait_shown "$run" 'EXIT:0' || fail "the $run run did not end"
done
[ "$(ls "$dir")" = small.c ] || fail "left behind: $(ls "$dir")"
echo "ok: two runs in one folder both reach their list"

echo "${#cases[@]} stop cases on the terminal, $failures failed"
[ "$failures" = 0 ]
