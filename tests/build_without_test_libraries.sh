#!/usr/bin/env bash
# The program configures and builds with only a compiler, CMake and
# ncursesw: without GoogleTest and Google Benchmark the program builds and
# the test and benchmark targets do not exist; asking for the tests then
# fails to configure.
# Usage: build_without_test_libraries.sh CMAKE GENERATOR SOURCE_DIR
set -euo pipefail
cmake=$1 generator=$2 source=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
hidden=(-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON)

"$cmake" -S "$source" -B "$work/plain" -G "$generator" "${hidden[@]}" >"$work/plain.log" 2>&1 ||
  { cat "$work/plain.log"; echo "FAIL: the program does not configure without the test libraries"; exit 1; }
"$cmake" --build "$work/plain" --target quorlin -j 2 >"$work/build.log" 2>&1 ||
  { tail -20 "$work/build.log"; echo "FAIL: the program does not build without the test libraries"; exit 1; }
for target in platform_tests scan_benchmark; do
  if "$cmake" --build "$work/plain" --target "$target" >/dev/null 2>&1; then
    echo "FAIL: $target built without its library"; exit 1
  fi
done

if "$cmake" -S "$source" -B "$work/required" -G "$generator" "${hidden[@]}" -DQUORLIN_REQUIRE_TESTS=ON \
    >"$work/required.log" 2>&1; then
  echo "FAIL: QUORLIN_REQUIRE_TESTS=ON configured without GoogleTest"; exit 1
fi
echo "ok"
