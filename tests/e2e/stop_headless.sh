#!/usr/bin/env bash
# Stop signals at each phase of a headless run: SIGINT, SIGTERM and SIGHUP,
# one and two of each. Every run ends within half a second of the signal
# with status 128 + N, a single signal prints the last screen, and the
# drive holds exactly what it held before (no temporary file, OUT.TXT as
# it was). The runs go four at a time.
# Usage: stop_headless.sh QUORLIN
set -u
quorlin=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/stop_fixture.sh"

# stop_case PHASE SIGNAL COUNT: one run; prints "ok: ..." or "FAIL: ...".
stop_case() {
  local phase=$1 signal=$2 count=$3
  local name="$phase-$signal-$count" dir="$work/$phase-$signal-$count"
  local argument=$(phase_argument "$phase")
  make_drive "$phase" "$dir"
  snapshot "$dir" >"$dir.before"
  (cd "$dir" && QUORLIN_DISPLAY=none QUORLIN_DRIVE_C="$dir" QUORLIN_KEYS=<(phase_keys "$phase") \
     QUORLIN_PRINTER="$(printer_for "$dir")" exec "$quorlin" ${argument:+"$argument"} 2>"$dir.err") &
  local pid=$!
  if ! wait_for_phase "$phase" "$dir" "$pid"; then
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    echo "FAIL: $name: the run never reached the phase"; sed 's/^/  /' "$dir.err"
    # A retry starts from a fresh drive, with nothing the killed run left.
    rm -rf "$dir"
    return
  fi
  local start=$(date +%s%N)
  kill -"$signal" "$pid"
  [ "$count" = 2 ] && kill -"$signal" "$pid" 2>/dev/null
  wait "$pid"
  local status=$? took=$((($(date +%s%N) - start) / 1000000))
  local problems=""
  [ "$status" = $((128 + $(signal_number "$signal"))) ] || problems+=" status $status;"
  [ "$took" -lt 500 ] || problems+=" took $took ms;"
  if [ "$count" = 1 ]; then
    grep -qF -- "$(phase_screen "$phase")" "$dir.err" || problems+=" last screen not printed;"
  fi
  snapshot "$dir" | diff "$dir.before" - >"$dir.diff" || problems+=" the drive changed: $(tr '\n' ' ' <"$dir.diff");"
  if [ -z "$problems" ]; then
    echo "ok: $name (${took} ms)"
  else
    echo "FAIL: $name:$problems"; sed 's/^/  /' "$dir.err" | tail -5
  fi
  rm -rf "$dir"
}

cases=()
for phase in $phases; do
  for signal in INT TERM HUP; do
    for count in 1 2; do cases+=("$phase $signal $count"); done
  done
done
results="$work/results"
for ((i = 0; i < ${#cases[@]}; i += 4)); do
  for c in "${cases[@]:i:4}"; do retried stop_case $c >"$results.$i.${c// /-}" & done
  wait
done
cat "$results".*
failures=$(cat "$results".* | grep -c '^FAIL')
echo "${#cases[@]} stop cases, $failures failed"
[ "$failures" = 0 ]
