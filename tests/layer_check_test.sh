#!/usr/bin/env bash
# The layering check on small trees: a clean one passes (a test's include of
# a higher folder is allowed), an include against the order and a circle
# inside a folder fail, each named.
set -uo pipefail
check=$1
fixtures=$2
failures=0

expect() {  # expect STATUS TREE TEXT
  local output status
  output=$(bash "$check" "$fixtures/$2" 2>&1)
  status=$?
  if [[ $status != "$1" || $output != *"$3"* ]]; then
    echo "FAIL $2: status $status, output:"
    echo "$output"
    failures=1
  fi
}

expect 0 good ""
expect 1 wrong_include "platform/b.h:2: platform may not include screen/a.h"
expect 1 circle "include circle: screen/a -> screen/c -> screen/a"
exit $failures
