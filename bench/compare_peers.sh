#!/usr/bin/env bash
# Whole runs of quorlin beside Universal Ctags and cscope on the same files:
# the generated 70 MB corpus (make_c_corpus, 190,000 names) and the C of a
# real tree (init ipc kernel lib mm block security fs of Debian's
# linux-source-6.1). quorlin: ALL IDENTIFIERS with line numbers, the report
# written to a file; ctags -f /dev/null -L FILES (definitions only); cscope
# -b -q -k -u -i FILES (every occurrence, like quorlin). CPU time (user +
# system, and each apart) and peak memory (largest resident set) of each,
# medians of RUNS rounds in which the three take turns.
#   bench/compare_peers.sh QUORLIN MAKE_C_CORPUS [RUNS]
# Installs universal-ctags, cscope and linux-source-6.1 when missing (as
# root, through apt-get). Files the scan stops on with a lexical error
# screen are left out of the real tree's list, for all three tools.
set -euo pipefail
quorlin=$(realpath "$1")
make_c_corpus=$(realpath "$2")
runs=${3:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

folders=(init ipc kernel lib mm block security fs)
source "$(dirname "$0")/linux_tree.sh"

# sample NAME DIR COMMAND...: one run in DIR on the files of $sources (a
# host list, relative to DIR); its user + system seconds appended to
# cpu[NAME], each of them to user[NAME] and system[NAME], its peak resident
# kilobytes to rss[NAME].
declare -A cpu user system rss
sample() {
  local name=$1 dir=$2 user_seconds system_seconds kilobytes
  shift 2
  rm -f "$dir/XREF.TXT"  # else quorlin asks whether to overwrite it
  # What earlier runs (and the corpus's making) left to be written to the
  # disk is written first, so that no run is charged for another's.
  sync
  # The host drops pages of the files from its cache within seconds (a
  # tenth of the corpus in 10 s was seen), so whichever tool ran after the
  # slowest one read part of them from the disk again. Each run starts
  # with all of them in the cache.
  (cd "$dir" && xargs cat <"$sources" >/dev/null)
  (cd "$dir" && /usr/bin/time -f '%U %S %M' -o "$work/time" "$@" >/dev/null 2>&1 </dev/null) || true
  read -r user_seconds system_seconds kilobytes < <(tail -1 "$work/time")
  cpu[$name]+="$(echo "$user_seconds + $system_seconds" | bc) "
  user[$name]+="$user_seconds "
  system[$name]+="$system_seconds "
  rss[$name]+="$kilobytes "
}

median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }

# show NAME...: the medians of each; they are kept in NAME_cpu and NAME_rss.
show() {
  local name cpu_median rss_median
  for name in "$@"; do
    cpu_median=$(median ${cpu[$name]})
    rss_median=$(median ${rss[$name]})
    printf '%-8s cpu %7.2f s (user %5.2f, system %5.2f)   peak %8d KB   (runs: %s)\n' "$name" "$cpu_median" \
      "$(median ${user[$name]})" "$(median ${system[$name]})" "$rss_median" "${cpu[$name]% }"
    eval "${name}_cpu=$cpu_median ${name}_rss=$rss_median"
  done
}

# compare TITLE ROOT HOST_LIST DOS_LIST: the three tools on the files, RUNS
# rounds in which they take turns, so that a change in the machine's speed
# falls on all three alike.
compare() {
  local title=$1 root=$2 host_list=$3 dos=$4
  echo "== $title: $(wc -l <"$host_list") files, $(cd "$root" && xargs cat <"$host_list" | wc -c) bytes"
  quorlin_run "$root" "$dos" || { echo "quorlin failed on $title"; cat "$work/quorlin.err"; return 1; }
  echo "   report: $(head -1 "$root/XREF.TXT" | tr -d '\r'); $(grep -c ' : ' "$root/XREF.TXT") identifiers," \
    "$(grep -c ' : Function' "$root/XREF.TXT") functions"
  cpu=() user=() system=() rss=()
  sources=$host_list
  for ((i = 0; i < runs; i++)); do
    sample quorlin "$root" $(quorlin_command "$root" "$dos")
    sample ctags "$root" ctags -f /dev/null -L "$host_list"
    sample cscope "$root" cscope -b -q -k -u -i "$host_list" -f "$work/cscope.out"
    rm -f "$work"/cscope.*
  done
  show quorlin ctags cscope
  echo "   quorlin / ctags cpu $(echo "scale=3; $quorlin_cpu / $ctags_cpu" | bc) (target 0.2)," \
    "quorlin / cscope cpu $(echo "scale=3; $quorlin_cpu / $cscope_cpu" | bc) (target 0.1)," \
    "quorlin / cscope peak $(echo "scale=3; $quorlin_rss / $cscope_rss" | bc) (target 0.25)"
}

# The generated corpus.
corpus="$work/corpus"
"$make_c_corpus" "$corpus" 70 lf 205000 >/dev/null
(cd "$corpus" && find . -name '*.[ch]' | sed 's|^\./||' | sort) >"$work/corpus.host"
dos_list "$work/corpus.host" >"$corpus/files.lst"
compare "generated corpus" "$corpus" "$work/corpus.host" files.lst

# The real tree.
tree="$work/linux"
extract_linux_tree "$tree" "${folders[@]}"
(cd "$tree" && find "${folders[@]}" -name '*.[ch]' | sort) >"$work/linux.all"
complete_files "$tree" <"$work/linux.all" >"$work/linux.host"
echo "== real tree: $(($(wc -l <"$work/linux.all") - $(wc -l <"$work/linux.host"))) of $(wc -l <"$work/linux.all")" \
  "files left out (the scan stops on them with a lexical error screen)"
dos_list "$work/linux.host" >"$tree/files.lst"
compare "linux-source-6.1 ${folders[*]}" "$tree" "$work/linux.host" files.lst
