#!/usr/bin/env bash
# The main job on the shipped demo: print data/examples/demo.pre for the
# configured printer into out/demo.pif, using the shipped configuration and
# the fonts built into the build tree, then draw what the printer would
# print as out/demo-1.png, out/demo-2.png, ... with lfpif.
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
lfprint="$root/$build/print/lfprint"
if [ ! -x "$lfprint" ]; then
  echo "lfprint is not built yet; the library and its tests are: ctest --test-dir $build" >&2
  exit 0
fi
mkdir -p "$root/out"
cd "$root/out"
# The build tree's data: configuration, fonts, help and templates (so that
# lfedit's F1 and F3 work from the build tree too), then the sources' own.
export LUMAFOIL_APPEND="$root/$build/data:$root/$build/data/fonts:$root/$build/data/help:$root/$build/data/templates:$root/data:$root/data/examples"
"$lfprint" demo /output:demo.pif
echo "Print image written to out/demo.pif"

# The image is read for the printer model of the configuration lfprint
# found (here, else the first APPEND folder that has one): its .qq line.
lfpif="$root/$build/tools/lfpif"
model=1
for d in . ${LUMAFOIL_APPEND//:/ }; do
  if [ -f "$d/lfconf.dat" ]; then
    qq=$(tr -d '\r' < "$d/lfconf.dat" | sed -n 's/^\.qq[ \t]*\([0-9][0-9]*\).*/\1/p' | head -n 1)
    model=${qq:-1}
    break
  fi
done
rm -f demo-[0-9]*.png
"$lfpif" demo.pif --model "$model" --square --out demo
echo "Pages drawn as out/demo-N.png"
