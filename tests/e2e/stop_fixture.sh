# Shared by the stop tests (sourced, after $work is made): the phases a run
# can be stopped in, each with its drive, keys and the moment it has been
# reached, and the folder snapshots that show nothing was left or changed.
#
# make_source FILE: a C source of 400,000 lines (about 18 MB), so that the
# scan and the list file each take a while; the report, which writes it
# fast, reports on four links of it, and the listing, the fastest, lists
# eight. The sort takes a while on the grown table of make_names_source.
make_source() {
  awk 'BEGIN { srand(1); for (i = 0; i < 400000; i++)
         printf "int f%d(void) { return v%d + v%d + v%d; }\n", i % 50, int(rand() * 3000), int(rand() * 3000), int(rand() * 3000) }' >"$1"
}
. "$(dirname "${BASH_SOURCE[0]}")/names_source.sh"
make_source "$work/big.c"
make_names_source "$work/names.c"
printf 'int main(void) { return 0; }\n' >"$work/small.c"

# The print command: one line every 2 ms; it marks that it has started by
# making the file its argument names.
cat >"$work/slow_printer" <<EOF
#!/usr/bin/env bash
touch "\$1"
while IFS= read -r line; do sleep 0.002; done
EOF
chmod +x "$work/slow_printer"

# The phases: name, then the keys typed.
phases="scan sort report printer list_file listing directory_viewer fifo"

phase_keys() {
  case $1 in
    scan | sort | list_file) echo '<Space><F10>' ;;
    report) echo '<Space><Down><Down>out.txt<Enter>Y<F10>' ;;
    printer) echo '<Space><Down><Down><Backspace><Backspace><Backspace><Backspace><Backspace><Backspace>PRINTER<Enter><F10>' ;;
    listing) echo '<Down><Space><Down>out.txt<Enter>Y<F10>' ;;
    directory_viewer) echo '<F5>' ;;
    fifo) echo '<Space><Down><Down>out.fifo<Enter><F10>' ;;
  esac
}

# The program's argument for the phase ("" for the entry screen).
phase_argument() {
  [ "$1" = directory_viewer ] && return
  echo '*.c'
}

# The printer of a run on drive DIR.
printer_for() { echo "|$work/slow_printer $1.printing"; }

# make_drive PHASE DIR: the drive C: of one run. OUT.TXT is there before
# the run and must survive a stop unchanged.
make_drive() {
  local phase=$1 dir=$2
  mkdir -p "$dir"
  case $phase in
    fifo) cp "$work/small.c" "$dir/small.c"; mkfifo "$dir/out.fifo" ;;
    list_browsed) cp "$work/small.c" "$dir/small.c" ;;
    directory_viewer) (cd "$dir" && seq -f 'f%05g.c' 1 20000 | xargs touch) ;;
    sort) ln "$work/names.c" "$dir/names.c" ;;
    report) for copy in 1 2 3 4; do ln "$work/big.c" "$dir/big$copy.c"; done ;;
    listing) for copy in 1 2 3 4 5 6 7 8; do ln "$work/big.c" "$dir/big$copy.c"; done ;;
    *) ln "$work/big.c" "$dir/big.c" ;;
  esac
  echo "the report before" >"$dir/OUT.TXT"
}

# wait_for_phase PHASE DIR PID: returns once the run is in the phase
# (false after 30 s: in the sanitizer build on two loaded cores, the four
# runs side by side take up to 10 s to scan to the report). Temporary names
# are tested with shell globs, fast enough to see a file that lives for a
# few milliseconds.
wait_for_phase() {
  local phase=$1 dir=$2 pid=$3
  local source_size=0
  [ "$phase" = sort ] && source_size=$(stat -c %s "$dir/names.c")
  SECONDS=0
  while [ $SECONDS -lt 30 ]; do
    kill -0 "$pid" 2>/dev/null || return 1
    case $phase in
      scan) [[ $(readlink /proc/"$pid"/fd/* 2>/dev/null) == *big.c* ]] && return 0 ;;
      # The sort begins once the whole source has been read (the process
      # has read at least its size) and its last block scanned, which a
      # tenth of a second covers on a loaded machine; it has ended when the
      # list's file is made.
      sort)
        local read=$(awk '$1 == "rchar:" { print $2 }' /proc/"$pid"/io 2>/dev/null)
        if [ -n "$read" ] && [ "$read" -ge "$source_size" ]; then
          sleep 0.1
          ! compgen -G "$dir/QZT1*" >/dev/null
          return
        fi
        ;;
      report) compgen -G "$dir/.quorlin-*" >/dev/null && return 0 ;;
      # The listing's file is opened just before its screen is drawn.
      listing) compgen -G "$dir/.quorlin-*" >/dev/null && sleep 0.2 && return 0 ;;
      printer) [ -e "$dir.printing" ] && sleep 0.2 && return 0 ;;
      list_file) compgen -G "$dir/QZT1*" >/dev/null && return 0 ;;
      directory_viewer) [ -e "$dir/qzt00009.219" ] && return 0 ;;
      fifo) sleep 0.5 && return 0 ;;
    esac
  done
  return 1
}

# The text the last screen of a run stopped in the phase shows.
phase_screen() {
  case $1 in
    scan | report | list_file) echo 'Total lines of code' ;;
    printer) echo 'Printing...' ;;
    listing) echo 'Being written to: OUT.TXT' ;;
    directory_viewer) echo '*** WORKING ***' ;;
    sort | fifo) echo ' --- SORTING --- ' ;;
  esac
}

# Every entry of a folder (hidden ones too) with its type, size, time and
# mode, and the checksum of each small file.
snapshot() {
  (cd "$1" && find . -mindepth 1 -printf '%p %y %s %T@ %m\n' | sort && find . -type f -size -1M -exec md5sum {} + | sort)
}

signal_number() { kill -l "$1"; }

# retried CASE ARGS...: runs a stop case, and once more when the run ended by
# itself with status 0 or its phase was not seen: on a loaded machine a short
# phase can end before the signal arrives, or pass between two looks. A run
# that does not act on the stop fails both times.
retried() {
  local out
  out=$("$@")
  if [[ $out == "FAIL:"*" status 0;"* || $out == "FAIL:"*"never reached the phase"* ]]; then
    local first=${out%%$'\n'*}
    echo "retried: ${first#FAIL: }"
    "$@"
  else
    printf '%s\n' "$out"
  fi
}
