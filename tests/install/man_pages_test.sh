#!/usr/bin/env bash
# Every manual page the build wrote renders with man and groff without a
# single warning, and its .TH line names the project's version.
#   man_pages_test.sh MAN_DIR VERSION
set -uo pipefail
status=0
version=$2
pages=("$1"/*.1)
[ -e "${pages[0]}" ] || { echo "no manual pages in $1" >&2; exit 1; }
for page in "${pages[@]}"; do
  case $(head -n 1 "$page") in
    ".TH "*" \"Lumafoil $version\" "*) ;;
    *) echo "$page: the .TH line does not name Lumafoil $version: $(head -n 1 "$page")"; status=1 ;;
  esac
  warnings=$( { LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=all -l "$page" >/dev/null; } 2>&1
              groff -man -ww -z -Tutf8 "$page" 2>&1)
  if [ -n "$warnings" ]; then
    echo "$page:"; echo "$warnings"; status=1
  fi
done
exit $status
