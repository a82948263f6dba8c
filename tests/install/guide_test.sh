#!/usr/bin/env bash
# The language guide shows each example exactly as doc/examples/ holds it,
# and every example there appears in the guide with its picture.
#   guide_test.sh DOC_DIR
set -uo pipefail
doc=$1 status=0
for example in "$doc"/examples/*.pre; do
  name=$(basename "$example" .pre)
  shown=$(awk -v mark="<!-- example $name -->" '
    $0 == mark { found = 1; next }
    found == 1 && $0 == "```" { inside = !inside; if (!inside) exit; next }
    found == 1 && inside { print }' "$doc/language.md")
  if [ "$shown" != "$(cat "$example")" ]; then
    echo "language.md does not show $name.pre as it is"; status=1
  fi
  grep -qF "](pictures/$name.png)" "$doc/language.md" || { echo "language.md lacks the picture $name.png"; status=1; }
done
exit $status
