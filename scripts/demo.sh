#!/usr/bin/env bash
# The main job on the shipped demo: print data/examples/demo.pre for the
# configured printer into out/demo.pif, using the shipped configuration and
# the fonts built into the build tree.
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
export LUMAFOIL_APPEND="$root/$build/data:$root/$build/data/fonts:$root/data:$root/data/examples"
"$lfprint" demo /output:demo.pif
echo "Print image written to out/demo.pif"
