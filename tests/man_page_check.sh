#!/usr/bin/env bash
# The manual page renders without a warning, and it names every option that
# quorlin --help lists.
# Usage: man_page_check.sh QUORLIN MAN_PAGE
set -u
quorlin=$1 page=$2
warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
status=0
if [ -n "$warnings" ]; then
  echo "FAIL: groff -ww warns about $page:"
  echo "$warnings"
  status=1
fi
for option in $("$quorlin" --help | grep -o '^  --[a-z-]*' | sort -u); do
  # The page writes a hyphen as \-.
  if ! grep -qF -- "$(printf '%s' "$option" | sed 's/-/\\-/g')" "$page"; then
    echo "FAIL: the manual page does not name $option"
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "ok: the manual page lints clean and names every option"
exit "$status"
