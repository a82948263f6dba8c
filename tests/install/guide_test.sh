#!/usr/bin/env bash
# The language guide shows each example (and each file an example includes)
# exactly as doc/examples/ holds it, every example with its picture.
#   guide_test.sh DOC_DIR
set -uo pipefail
doc=$1 status=0
for example in "$doc"/examples/*.pre "$doc"/examples/*.inc; do
  [ -e "$example" ] || continue
  name=$(basename "$example" .pre)  # an included file keeps its extension
  shown=$(awk -v mark="<!-- example $name -->" '
    $0 == mark { found = 1; next }
    found == 1 && $0 == "```" { inside = !inside; if (!inside) exit; next }
    found == 1 && inside { print }' "$doc/language.md")
  if [ "$shown" != "$(cat "$example")" ]; then
    echo "language.md does not show $(basename "$example") as it is"; status=1
  fi
  case $example in *.pre)
    grep -qF "](pictures/$name.png)" "$doc/language.md" || { echo "language.md lacks the picture $name.png"; status=1; }
  esac
done
exit $status
