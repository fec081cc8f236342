# Shared by the headless end-to-end scripts: check DESCRIPTION CONDITION...
# runs the condition, prints ok or FAIL (with the run's standard error, from
# $work/err) and counts failures in $failures.
failures=0

# work_on_examples EXAMPLES_DIR: $work, a fresh folder removed at exit that
# holds a copy of the examples in examples/; the shell moves into it.
work_on_examples() {
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  mkdir "$work/examples"
  cp "$1"/*.c "$1"/*.h "$work/examples/"
  cd "$work" || exit 1
}

check() {
  local what=$1
  shift
  if "$@"; then
    echo "ok: $what"
  else
    echo "FAIL: $what"
    echo "--- standard error ---"
    cat "$work/err"
    failures=$((failures + 1))
  fi
}
