#!/usr/bin/env bash
# Remakes the README's pictures in doc/readme/ with the programs of a build
# tree (default build/): a printed slide of the shipped demo as lfpif draws
# model 1's print image, the first picture of the shipped screen show as
# the png presenter records it, and, where lfprint makes PDFs (model 28) and
# pdftoppm is there, a slide of the demo's PDF.
#   scripts/readme_pictures.sh [BUILD]
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
bin="$root/$build"
out="$root/doc/readme"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LUMAFOIL_APPEND="$bin/data:$bin/data/fonts:$bin/data/help:$bin/data/templates:$root/data:$root/data/examples"
mkdir -p "$out"
cd "$work"

# The demo's last page, columns, rules and accents, as model 1 prints it.
printf '.qq 1\r\n' > lfconf.dat
grep -v '^\.qq' "$root/data/lfconf.dat" >> lfconf.dat
"$bin/print/lfprint" demo /p:5 /output:slide.pif > /dev/null
"$bin/tools/lfpif" slide.pif --model 1 --square --out slide > /dev/null
cp slide-1.png "$out/printed-slide.png"

# The show's title page: /lock keeps the Esc polls from taking the keys.
mkdir shots
printf ' \033' | LUMAFOIL_DISPLAY="png:$work/shots" "$bin/print/lfprint" show /screen/lock > /dev/null
cp shots/screen-0001.png "$out/show.png"

# The same page of the PDF, drawn by poppler at 72 dots an inch.
printf '.qq 28\r\n' > lfconf.dat
grep -v '^\.qq' "$root/data/lfconf.dat" >> lfconf.dat
if command -v pdftoppm > /dev/null && "$bin/print/lfprint" demo /p:5 /output:slide.pdf > /dev/null 2>&1; then
  pdftoppm -png -r 72 -singlefile slide.pdf pdf-slide
  cp pdf-slide.png "$out/pdf-slide.png"
fi
ls -l "$out"
