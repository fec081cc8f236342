# Shared by the scripts that run quorlin on the C of Debian's
# linux-source-6.1; sourced with $quorlin (the program) and $work (a scratch
# folder) set.

"$(dirname "${BASH_SOURCE[0]}")/../tools/ensure_packages.sh" universal-ctags cscope linux-source-6.1 time

# quorlin_command ROOT LIST: one whole run on drive C: = ROOT, started in its
# root on the DOS list file LIST, the report to XREF.TXT; its exit status is
# 2 when it stopped waiting for a key (an error screen).
printf ' <Down><Down>xref.txt<Enter><F10>' >"$work/keys"
quorlin_command() {
  echo env QUORLIN_DISPLAY=none QUORLIN_DRIVE_C="$1" QUORLIN_KEYS="$work/keys" "$quorlin" "$2"
}
quorlin_run() {
  rm -f "$1/XREF.TXT"  # else quorlin asks whether to overwrite it
  (cd "$1" && $(quorlin_command "$1" "$2") >/dev/null 2>"$work/quorlin.err" </dev/null)
}

# dos_list HOST_LIST: the same relative names as DOS paths from the root.
dos_list() { sed 's|^|\\|; s|/|\\|g' "$1"; }

# extract_linux_tree DIR FOLDER...: those folders of the tree into DIR.
extract_linux_tree() {
  local dir=$1
  shift
  mkdir -p "$dir"
  tar -xJf /usr/src/linux-source-6.1.tar.xz -C "$dir" --strip-components=1 $(printf 'linux-source-6.1/%s ' "$@")
}

# complete_files ROOT < HOST_LIST: the files of the list whose scan, each
# alone, completes (no lexical error screen).
complete_files() {
  local root=$1 file
  while read -r file; do
    printf '\\%s\n' "${file//\//\\}" >"$root/one.lst"
    if quorlin_run "$root" one.lst; then echo "$file"; fi
  done
  rm -f "$root/XREF.TXT" "$root/one.lst"
}
