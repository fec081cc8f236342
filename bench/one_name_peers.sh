#!/usr/bin/env bash
# One name searched (kmalloc): whole runs of quorlin beside Universal Ctags,
# cscope and the floor (floor_scan: read() and a word count) on the same
# files of Debian's linux-source-6.1, the 5 MB tree (init ipc security
# fs/ext4) and the 70 MB tree (init ipc kernel lib mm block security fs),
# .c and .h files less those the scan stops on with a lexical error screen.
# quorlin: a batch run writing its report to a file, checked once against
# grep; ctags -f /dev/null -L FILES; cscope -b -q -k -u -i FILES;
# floor_scan FILES. CPU time (user + system of the whole process, as the
# kernel accounts it, read by cpu_time) and peak memory, medians of RUNS
# rounds, the four tools taking turns in each round; then the ratios against
# the targets, and a profile of quorlin on the 70 MB tree when perf works.
# Last the fixed cost of a run: one tiny file and one of about 20 KB beside
# the floor, /bin/true and wc -l, and what that cost is made of.
#   bench/one_name_peers.sh QUORLIN FLOOR [RUNS]
# FLOOR is build/bench/floor_scan; cpu_time is taken from beside it.
set -euo pipefail
quorlin=$(realpath "$1")
floor=$(realpath "$2")
cpu_time=$(dirname "$floor")/cpu_time
runs=${3:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/linux_tree.sh"
perf_works=false
if command -v perf >/dev/null && perf stat -e cpu-clock -o /dev/null true 2>/dev/null; then perf_works=true; fi

name=kmalloc
# The batch run's options: the report to KMALLOC.TXT in the current folder.
search=(--run --force --produce-identifier-list=yes --search-for="$name" --output-file=KMALLOC.TXT)

median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }
ms() { awk -v us="$1" 'BEGIN { printf "%.1f", us / 1000 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }

# sample NAME DIR COMMAND...: one run of COMMAND in DIR, drive C: = DIR; its CPU
# microseconds appended to cpu[NAME], its peak kilobytes to peak[NAME].
declare -A cpu peak
sample() {
  local name=$1 dir=$2 user system kilobytes
  shift 2
  (cd "$dir" && QUORLIN_DRIVE_C="$dir" "$cpu_time" "$work/time" "$@" >/dev/null 2>"$work/err" </dev/null) || {
    echo "$name failed in $dir:" >&2
    cat "$work/err" >&2
    exit 1
  }
  read -r user system kilobytes _ <"$work/time"
  cpu[$name]+="$((user + system)) "
  peak[$name]+="$kilobytes "
}

# show NAME...: the medians of each, in ms and MB; each median in NAME_us.
show() {
  local name us kb
  for name in "$@"; do
    us=$(median ${cpu[$name]})
    kb=$(median ${peak[$name]})
    printf '%-14s cpu %8s ms   peak %6.1f MB   (runs, ms: %s)\n' "$name" "$(ms "$us")" "$(echo "$kb / 1024" | bc -l)" \
      "$(for run in ${cpu[$name]}; do printf '%s ' "$(ms "$run")"; done)"
    printf -v "${name//[^a-z0-9]/_}_us" '%s' "$us"
  done
}

# check_report ROOT HOST_LIST: the report of the batch run names every file
# and lists for the name only lines where grep -w finds it.
check_report() {
  local root=$1 host_list=$2
  (cd "$root" && QUORLIN_DRIVE_C="$root" "$quorlin" "${search[@]}" files.lst >/dev/null 2>"$work/err" </dev/null) || {
    cat "$work/err"
    return 1
  }
  tr -d '\r' <"$root/KMALLOC.TXT" >"$work/report"
  local files
  files=$(wc -l <"$host_list")
  grep -q "^$files input files -- " "$work/report" && grep -q "^Searched for \*\* $name \*\*" "$work/report" || {
    echo "the report's header is wrong:"
    head -3 "$work/report"
    return 1
  }
  # The file:line pairs of the report, as lower-case host paths.
  awk 'NR > 3 && !/ : / {
         for (i = 1; i <= NF; i++)
           if ($i ~ /^C:\\/) { file = tolower(substr($i, 4)); gsub(/\\/, "/", file) }
           else if ($i ~ /^[0-9]+$/) print file ":" $i
       }' "$work/report" | sort -u >"$work/reported"
  (cd "$root" && xargs grep -n -w "$name" <"$host_list") | cut -d: -f1,2 | sort -u >"$work/grepped"
  local stray
  stray=$(comm -23 "$work/reported" "$work/grepped" | wc -l)
  [ -s "$work/reported" ] && [ "$stray" -eq 0 ] || {
    echo "the report lists $stray lines where grep finds no $name"
    return 1
  }
  echo "   report: $files input files; $name on $(wc -l <"$work/reported") lines, each found by grep -w" \
    "(which finds it on $(wc -l <"$work/grepped"), comments and strings included)"
}

# compare TITLE ROOT HOST_LIST CTAGS_TARGET FLOOR_TARGET: RUNS rounds of
# the four tools on the files of HOST_LIST (ROOT's files.lst: the same as
# DOS paths).
compare() {
  local title=$1 root=$2 host_list=$3 ctags_target=$4 floor_target=$5
  echo "== $title: $(wc -l <"$host_list") files, $(cd "$root" && xargs cat <"$host_list" | wc -c) bytes"
  check_report "$root" "$host_list"
  cpu=() peak=()
  for ((i = 0; i < runs; i++)); do
    sample quorlin "$root" "$quorlin" "${search[@]}" files.lst
    sample ctags "$root" ctags -f /dev/null -L "$host_list"
    sample cscope "$root" cscope -b -q -k -u -i "$host_list" -f "$work/cscope.out"
    rm -f "$work"/cscope.*
    sample floor "$root" "$floor" "$host_list"
  done
  show quorlin ctags cscope floor
  echo "   quorlin / ctags $(ratio "$quorlin_us" "$ctags_us") (target at most $ctags_target)," \
    "quorlin / floor $(ratio "$quorlin_us" "$floor_us") (target at most $floor_target)," \
    "quorlin / cscope $(ratio "$quorlin_us" "$cscope_us")"
}

tree="$work/linux"
big=(init ipc kernel lib mm block security fs)
small=(init ipc security fs/ext4)
extract_linux_tree "$tree" "${big[@]}"
(cd "$tree" && find "${big[@]}" -name '*.[ch]' | sort) >"$work/big.all"
complete_files "$tree" <"$work/big.all" >"$work/big.host"
(cd "$tree" && find "${small[@]}" -name '*.[ch]' | sort) | grep -F -x -f "$work/big.host" >"$work/small.host"
echo "== $(($(wc -l <"$work/big.all") - $(wc -l <"$work/big.host"))) of $(wc -l <"$work/big.all") files left out" \
  "(the scan stops on them with a lexical error screen)"

dos_list "$work/small.host" >"$tree/files.lst"
compare "5 MB tree: ${small[*]}" "$tree" "$work/small.host" 0.1 1.25
dos_list "$work/big.host" >"$tree/files.lst"
compare "70 MB tree: ${big[*]}" "$tree" "$work/big.host" 0.08 1.2

# perf_top TITLE DATA [OPTION]...: the profile's top entries.
perf_top() {
  local title=$1 data=$2
  shift 2
  echo "   $title"
  perf report -i "$data" --stdio --no-children "$@" >"$work/report.perf" 2>/dev/null
  awk '/^ +[0-9.]+%/ && n++ < 15 { print substr($0, 1, 110) }' "$work/report.perf"
}

if $perf_works; then
  echo "== where quorlin's time goes on the 70 MB tree (perf record -e cpu-clock)"
  (cd "$tree" && QUORLIN_DRIVE_C="$tree" perf record -q -e cpu-clock -F 10000 -o "$work/big.perf" -- \
    "$quorlin" "${search[@]}" files.lst >/dev/null 2>&1 </dev/null)
  perf_top "by function:" "$work/big.perf" --sort sym
  perf_top "by object:" "$work/big.perf" --sort comm,dso
else
  echo "== no profile: perf is missing or not allowed here"
fi

# The fixed cost: a run over one tiny file and over the file of the 5 MB
# tree nearest 20 KB, each by its list file, beside the floor on the same
# file, /bin/true and wc -l. Ten times the rounds: these runs are short.
tiny="$work/tiny"
mkdir -p "$tiny"
printf 'void *grow(unsigned n) { return kmalloc(n); }\n' >"$tiny/TINY.C"
echo 'TINY.C' >"$tiny/tiny.host"
echo '\TINY.C' >"$tiny/tiny.lst"
mid=$(cd "$tree" && xargs stat -c '%s %n' <"$work/small.host" |
  awk '{ d = $1 - 20000; if (d < 0) d = -d; if (best == "" || d < best) { best = d; name = $2 } } END { print name }')
echo "$mid" >"$tree/mid.host"
dos_list "$tree/mid.host" >"$tree/mid.lst"
echo "== start-up: one tiny file ($(wc -c <"$tiny/TINY.C") bytes); $mid ($(wc -c <"$tree/$mid") bytes)"
cpu=() peak=()
for ((i = 0; i < 10 * runs; i++)); do
  sample quorlin_tiny "$tiny" "$quorlin" "${search[@]}" tiny.lst
  sample floor_tiny "$tiny" "$floor" tiny.host
  sample true "$tiny" /bin/true
  sample wc_tiny "$tiny" wc -l TINY.C
  sample quorlin_20kb "$tree" "$quorlin" "${search[@]}" mid.lst
  sample wc_20kb "$tree" wc -l "$mid"
done
show quorlin_tiny floor_tiny true wc_tiny quorlin_20kb wc_20kb
echo "   tiny: quorlin / floor $(ratio "$quorlin_tiny_us" "$floor_tiny_us"), quorlin / true" \
  "$(ratio "$quorlin_tiny_us" "$true_us"); 20 KB: quorlin / wc -l $(ratio "$quorlin_20kb_us" "$wc_20kb_us")" \
  "(stretch target at most 2)"

echo "== what the fixed cost is made of (the tiny run)"
echo "   shared libraries: quorlin $(ldd "$quorlin" | grep -c '=>'), floor $(ldd "$floor" | grep -c '=>'), true" \
  "$(ldd /bin/true | grep -c '=>'): $(ldd "$quorlin" | awk '/=>/ { printf "%s ", $1 }')"
for program in quorlin floor; do
  if [ $program = quorlin ]; then command=("$quorlin" "${search[@]}" tiny.lst); else command=("$floor" tiny.host); fi
  (cd "$tiny" && QUORLIN_DRIVE_C="$tiny" LD_DEBUG=statistics LD_DEBUG_OUTPUT="$work/ld.$program" "${command[@]}" >/dev/null 2>&1 </dev/null)
  echo "   dynamic loader, $program: $(cat "$work"/ld."$program".* | grep -E 'total startup time|number of relocations:|relocations from cache' |
    tr -s ' \t' ' ' | sed 's/^ *[0-9]*: *//' | paste -sd ';')"
  rm -f "$work"/ld."$program".*
done
(cd "$tiny" && QUORLIN_DRIVE_C="$tiny" strace -c -o "$work/strace" -- "$quorlin" "${search[@]}" tiny.lst \
  >/dev/null 2>&1 </dev/null)
(cd "$tiny" && QUORLIN_DRIVE_C="$tiny" strace -o "$work/files" -e trace=openat -- "$quorlin" "${search[@]}" tiny.lst \
  >/dev/null 2>&1 </dev/null)
echo "   system calls of the run (strace -c): $(awk '$NF == "total" { print $4 }' "$work/strace");" \
  "by count: $(sed -n '3,$p' "$work/strace" | grep -v -e '^-' -e total | sort -k4 -n -r |
    awk 'n++ < 8 { printf "%s %s, ", $NF, $4 }')"
echo "   files the run opens: $(grep -o '"[^"]*"' "$work/files" | tr -d '"' | paste -sd ' ')"
if $perf_works; then
  (cd "$tiny" && QUORLIN_DRIVE_C="$tiny" perf record -q -e cpu-clock -F 20000 -o "$work/tiny.perf" -- bash -c \
    'for ((i = 0; i < 200; i++)); do "$0" "$@" tiny.lst; done' "$quorlin" "${search[@]}" >/dev/null 2>&1 </dev/null)
  echo "   200 tiny runs in a loop of bash under perf record"
  perf_top "by process and object:" "$work/tiny.perf" --sort comm,dso
  perf_top "quorlin's samples by function:" "$work/tiny.perf" --comms quorlin --percentage relative --sort dso,sym
fi
