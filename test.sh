#!/usr/bin/env bash
# Installs what is missing, builds quorlin and runs every test (GoogleTest
# and Google Benchmark are required here, never skipped): once in a
# normal build and once with the address and undefined-behaviour
# sanitizers; then the style gates (clang-format, clang-tidy). Warnings
# fail the build.
set -euo pipefail
cd "$(dirname "$0")"

tools/ensure_packages.sh cmake g++ ninja-build libncurses-dev libgtest-dev libbenchmark-dev tmux groff-base \
  clang-format clang-tidy

jobs=$(nproc)
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

for build in normal sanitize; do
  options=()
  [ "$build" = sanitize ] && options=(-DQUORLIN_SANITIZE=ON -DQUORLIN_BENCH=OFF)
  echo "=== $build build ==="
  cmake -S . -B "build/$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORLIN_REQUIRE_TESTS=ON -DQUORLIN_WERROR=ON \
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON "${options[@]}" >/dev/null
  cmake --build "build/$build" -j "$jobs"
  ctest --test-dir "build/$build" --output-on-failure -j "$jobs"
done

echo "=== style ==="
tools/check_style.sh build/normal
