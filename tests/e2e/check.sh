# Shared by the headless end-to-end scripts: check DESCRIPTION CONDITION...
# runs the condition, prints ok or FAIL (with the run's standard error, from
# $work/err) and counts failures in $failures.
failures=0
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
