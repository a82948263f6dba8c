#!/usr/bin/env bash
# Every manual page renders with man and groff without a single warning.
#   man_pages_test.sh MAN_DIR
set -uo pipefail
status=0
pages=("$1"/*.1)
[ -e "${pages[0]}" ] || { echo "no manual pages in $1" >&2; exit 1; }
for page in "${pages[@]}"; do
  warnings=$( { LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=all -l "$page" >/dev/null; } 2>&1
              groff -man -ww -z -Tutf8 "$page" 2>&1)
  if [ -n "$warnings" ]; then
    echo "$page:"; echo "$warnings"; status=1
  fi
done
exit $status
