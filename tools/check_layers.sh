#!/usr/bin/env bash
# Checks the #include lines of the system's code (tests left out) against
# its layering: a folder includes only its own headers and those of the
# folders it may use, and no module (a header and its source file) reaches
# itself again through its includes. Prints every include that breaks a
# rule and exits 1 when there is one.
#   tools/check_layers.sh SRC_FOLDER
set -euo pipefail
src=${1:?usage: check_layers.sh SRC_FOLDER}

# What each folder may use; main.cpp, at the top of src/, may use them all.
declare -A may_use=(
  [platform]=""
  [screen]="platform"
  [run]="screen platform"
  [analysis]="run screen platform"
  [xref]="analysis run screen platform"
  [listing]="run screen platform"
  [form]="run screen platform"
  [files]="form run screen platform"
  [driver]="xref listing files form analysis run screen platform"
  [.]="driver xref listing files form analysis run screen platform"
)

declare -A edges=()
failed=0

module_of() {  # src-relative path -> folder/stem
  local path=${1%.*}
  [[ $path == */* ]] || path="./$path"
  echo "$path"
}

while IFS= read -r file; do
  relative=${file#"$src"/}
  folder=${relative%%/*}
  [[ $relative == */* ]] || folder=.
  if [[ -z ${may_use[$folder]+set} ]]; then
    echo "$relative: folder $folder has no place in the layering"
    failed=1
    continue
  fi
  from=$(module_of "$relative")
  line_number=0
  while IFS= read -r line; do
    line_number=$((line_number + 1))
    [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]] || continue
    target=${BASH_REMATCH[1]}
    target_folder=${target%%/*}
    [[ $target == */* ]] || target_folder=.
    if [[ $target_folder != "$folder" && " ${may_use[$folder]} " != *" $target_folder "* ]]; then
      echo "$relative:$line_number: $folder may not include $target"
      failed=1
    fi
    to=$(module_of "$target")
    [[ $to == "$from" ]] || edges[$from]+=" $to"
  done <"$file"
done < <(find "$src" \( -name '*.h' -o -name '*.cpp' \) ! -name '*_test.cpp' ! -name '*test_support*' | sort)

# Depth-first search; a module met again while still on the path closes a
# circle, which is printed from where it starts.
declare -A state=()  # 1 on the path, 2 done
path=()
visit() {
  local module=$1 next i
  state[$module]=1
  path+=("$module")
  for next in ${edges[$module]:-}; do
    if [[ ${state[$next]:-0} == 1 ]]; then
      local circle=""
      for ((i = 0; i < ${#path[@]}; i++)); do
        [[ -n $circle || ${path[i]} == "$next" ]] && circle+="${path[i]} -> "
      done
      echo "include circle: ${circle}${next}"
      failed=1
    elif [[ ${state[$next]:-0} == 0 ]]; then
      visit "$next"
    fi
  done
  unset 'path[${#path[@]}-1]'
  state[$module]=2
}
for module in $(printf '%s\n' "${!edges[@]}" | sort); do
  [[ ${state[$module]:-0} == 0 ]] && visit "$module"
done

exit $failed
