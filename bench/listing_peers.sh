#!/usr/bin/env bash
# Whole listing runs of quorlin beside pr and GNU indent on the same files:
# the C of a real tree (init ipc security fs/ext4 of Debian's
# linux-source-6.1, 285 files, 5 MB) and a generated corpus of lower-case
# names in nested folders (make_c_corpus, LF line ends). Listing style 0
# (every other option at its default: 60 lines a page, wrapping at 80) is
# compared with `pr -l 60 FILES >FILE`; style 2 with outlines and line
# numbers with `indent FILES` (in place, on a fresh copy of the files made
# before each run). Each quorlin run is a batch run writing its listing to a
# file in the tree. CPU time (user + system, from the shell's `times`, in
# milliseconds) of each, medians of RUNS, the tools taking turns in each round.
#   bench/listing_peers.sh [BUILD_DIR] [RUNS]
# BUILD_DIR holds quorlin and bench/make_c_corpus (default build/normal).
# Installs indent and linux-source-6.1 when missing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-$here/../build/normal}")
runs=${2:-5}
"$here/../tools/ensure_packages.sh" indent linux-source-6.1 coreutils

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# cpu_ms DIR COMMAND...: the CPU milliseconds of one run of COMMAND in DIR.
cpu_ms() {
  local dir=$1
  shift
  (cd "$dir" && "$@" >/dev/null 2>"$work/err" </dev/null && times) | tail -1 |
    awk '{ split($1, u, "m"); split($2, s, "m"); printf "%d\n", (u[1] * 60 + u[2] + s[1] * 60 + s[2]) * 1000 + 0.5 }'
}

median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }

# The listing of quorlin on the DOS list file files.lst of ROOT.
quorlin_listing() {
  local root=$1
  shift
  env QUORLIN_DRIVE_C="$root" "$build/quorlin" --run --force --print-source-code-listing=yes \
    --produce-identifier-list=no --output-file=LISTING.TXT "$@" files.lst
}
style_0() { quorlin_listing "$1"; }
style_2() { quorlin_listing "$1" --indentation-style=2 --add-structure-outlining=yes --supply-line-numbers=yes; }
pr_files() { pr -l 60 $(<files.host) >PR.TXT; }
indent_files() { indent $(<"$1/files.host"); }

# indent_copy ROOT: GNU indent over a copy of the files of ROOT's list.
indent_copy() {
  rm -rf "$work/copy"
  mkdir "$work/copy"
  (cd "$1" && xargs cp --parents -t "$work/copy" <files.host)
}

# compare TITLE ROOT: the four runs, RUNS rounds, on the files of ROOT's
# files.host (relative host paths) and files.lst (the same as DOS paths).
compare() {
  local title=$1 root=$2
  echo "== $title: $(wc -l <"$root/files.host") files, $(cd "$root" && xargs cat <files.host | wc -c) bytes"
  local pr=() s0=() indent=() s2=()
  for ((i = 0; i < runs; i++)); do
    pr+=("$(cpu_ms "$root" pr_files)")
    s0+=("$(cpu_ms "$root" style_0 "$root")")
    indent_copy "$root"
    indent+=("$(cpu_ms "$work/copy" indent_files "$root")")
    s2+=("$(cpu_ms "$root" style_2 "$root")")
  done
  [ -s "$root/LISTING.TXT" ] || { echo "quorlin wrote no listing:"; cat "$work/err"; return 1; }
  local m_pr m_s0 m_indent m_s2
  m_pr=$(median "${pr[@]}") m_s0=$(median "${s0[@]}") m_indent=$(median "${indent[@]}") m_s2=$(median "${s2[@]}")
  printf '%-34s %5d ms   (runs: %s)\n' "pr -l 60" "$m_pr" "${pr[*]}" "quorlin style 0" "$m_s0" "${s0[*]}" \
    "GNU indent" "$m_indent" "${indent[*]}" "quorlin style 2, outlines, numbers" "$m_s2" "${s2[*]}"
  echo "   style 0 / pr $(echo "scale=2; $m_s0 / $m_pr" | bc) (target 1.0)," \
    "style 2 / indent $(echo "scale=2; $m_s2 / $m_indent" | bc) (target 0.5)"
}

# The real tree.
tree="$work/linux"
folders=(init ipc security fs/ext4)
mkdir -p "$tree"
tar -xJf /usr/src/linux-source-6.1.tar.xz -C "$tree" --strip-components=1 \
  $(printf 'linux-source-6.1/%s ' "${folders[@]}")
(cd "$tree" && find "${folders[@]}" -name '*.[ch]' | sort >files.host)
sed 's|^|\\|; s|/|\\|g' "$tree/files.host" >"$tree/files.lst"
compare "linux-source-6.1 ${folders[*]}" "$tree"

# The generated corpus.
corpus="$work/corpus"
"$build/bench/make_c_corpus" "$corpus" 5 lf 20000 >/dev/null
(cd "$corpus" && find . -name '*.[ch]' | sed 's|^\./||' | sort >files.host)
sed 's|^|\\|; s|/|\\|g' "$corpus/files.host" >"$corpus/files.lst"
compare "generated corpus" "$corpus"
