#!/usr/bin/env bash
# Checks that every tracked .cc and .h file is formatted as .clang-format
# says: lists the files that are not and exits 1, or exits 0 when all are
# (2 when clang-format is missing or cannot read the style).
# CLANG_FORMAT names the program (default clang-format, version 14 or later).
# To format a file: clang-format -i FILE.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
clang_format=${CLANG_FORMAT:-clang-format}
if ! command -v "$clang_format" >/dev/null 2>&1; then
  echo "check_format: $clang_format not found; install clang-format or set CLANG_FORMAT" >&2
  exit 2
fi
if ! "$clang_format" --style=file --dump-config --assume-filename=check.cc </dev/null >/dev/null; then
  echo "check_format: $clang_format cannot read .clang-format" >&2
  exit 2
fi
count=$(git ls-files -- '*.cc' '*.h' | wc -l)
# One file a run, several at once; a file that would change is printed.
unformatted=$(git ls-files -z -- '*.cc' '*.h' |
  xargs -0 -r -P "$(nproc)" -I{} sh -c '"$1" --style=file --dry-run --Werror "$2" >/dev/null 2>&1 || echo "$2"' \
    sh "$clang_format" {} | sort)
if [ -n "$unformatted" ]; then
  echo "check_format: $(printf '%s\n' "$unformatted" | wc -l) of $count files differ from .clang-format:" >&2
  printf '  %s\n' $unformatted >&2
  echo "format them with: $clang_format -i FILE..." >&2
  exit 1
fi
echo "check_format: all $count files follow .clang-format"
