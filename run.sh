#!/usr/bin/env bash
# Installs what is missing, builds quorlin and starts it. Arguments are
# passed to quorlin and name files from the folder you call it in; with
# none it starts on the bundled examples, as
#   quorlin 'examples/*.c'
# would in this folder. (quorlin itself, started with no argument, shows
# its entry screen.)
set -euo pipefail
repository=$(cd "$(dirname "$0")" && pwd)

(
  cd "$repository"
  tools/ensure_packages.sh cmake g++ ninja-build libncurses-dev
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORLIN_BENCH=OFF >/dev/null
  cmake --build build/release --target quorlin
)

if [ $# -eq 0 ]; then
  # Drive C: is this folder, started in its root, so the reports name the
  # examples C:\EXAMPLES\....
  cd "$repository"
  export QUORLIN_DRIVE_C="$repository"
  set -- 'examples/*.c'
fi
exec "$repository/build/release/quorlin" "$@"
