#!/usr/bin/env bash
# The style gates: every C++ file as the repository's .clang-format writes
# it, and no finding of the repository's .clang-tidy on the system's code
# and its tests. Needs a build folder configured with
# CMAKE_EXPORT_COMPILE_COMMANDS (its compile_commands.json).
#   tools/check_style.sh BUILD_FOLDER
set -euo pipefail
build=${1:?usage: check_style.sh BUILD_FOLDER}
cd "$(dirname "$0")/.."

mapfile -t sources < <(git ls-files '*.cpp' '*.h')
echo "clang-format: ${#sources[@]} files"
clang-format --dry-run --Werror "${sources[@]}"

echo "clang-tidy: the sources of src/ and tests/"
# The compile commands are GCC's: clang is not to stop on its options.
run-clang-tidy -quiet -p "$build" -extra-arg=-Wno-unknown-warning-option -j "$(nproc)" "$PWD/(src|tests)/" >"$build/clang-tidy.log" 2>&1 || {
  grep -E 'error:|warning:' "$build/clang-tidy.log" | sort -u
  echo "clang-tidy found the above (whole output: $build/clang-tidy.log)"
  exit 1
}
echo "style: clean"
