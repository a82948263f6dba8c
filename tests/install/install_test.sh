#!/usr/bin/env bash
# Installs Lumafoil into a fresh prefix, prints the demo with the installed
# programs from an empty folder and starts a presentation from a template, with
# no LUMAFOIL_* setting: the programs must find lfconf.dat, the fonts, the demo
# and the templates through their built-in data folder.
#   install_test.sh SOURCE_DIR BUILD_DIR WORK_DIR
# The second build tree under WORK_DIR is kept, so later runs are incremental.
set -euo pipefail
src=$1 main=$2 work=$3
prefix=$work/prefix build=$work/build
fail() { echo "install test: $*" >&2; exit 1; }

for v in $(env | sed -n 's/^\(LUMAFOIL_[A-Za-z0-9_]*\)=.*/\1/p'); do unset "$v"; done

cmake -S "$src" -B "$build" -DCMAKE_INSTALL_PREFIX="$prefix" -DLUMAFOIL_TESTS=OFF \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
rm -rf "$prefix"
cmake --install "$build" >/dev/null

data=$prefix/share/lumafoil
for f in bin/lfprint bin/lfedit bin/lffont bin/lfpif \
         share/lumafoil/lfconf.dat share/lumafoil/demo.pre share/lumafoil/show.pre share/lumafoil/fonts/c40.key \
         share/lumafoil/fonts/symbol.bdy share/man/man1/lfprint.1 share/man/man1/lfedit.1 \
         share/man/man1/lffont.1 share/man/man1/lfpif.1 share/doc/lumafoil/language.md \
         share/doc/lumafoil/pictures/box.png; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done
[ "$(ls "$data/fonts"/*.key | wc -l)" -eq 26 ] || fail "not all 26 fonts are installed"
# One set of the 26 for each resolution of the printer table, the default
# printer's also at the top of the fonts folder.
for set in 120x72 160x72 84x84 144x72 103x72 72x72 180x72 132x72 100x72 120x60 140x84; do
  [ "$(ls "$data/fonts/$set"/*.key "$data/fonts/$set"/*.bdy 2>/dev/null | wc -l)" -eq 52 ] ||
    fail "the fonts for $set dots per inch are not all installed"
done
for f in "$data/fonts"/*.key "$data/fonts"/*.bdy; do
  cmp -s "$f" "$data/fonts/120x72/$(basename "$f")" || fail "$(basename "$f") differs from the 120x72 set"
done
for t in "$src"/data/templates/*.tem; do
  [ -e "$t" ] || continue
  [ -e "$data/templates/$(basename "$t")" ] || fail "template $(basename "$t") is not installed"
done
if [ -e "$src/data/help/lfhelp" ]; then
  [ -e "$data/help/lfhelp" ] && [ -e "$data/help/lfhelp.ind" ] || fail "the help files are not installed"
fi

empty=$work/empty
rm -rf "$empty" && mkdir -p "$empty" && cd "$empty"
out=$("$prefix/bin/lfprint" demo /output:demo </dev/null) || fail "lfprint demo failed: $out"
case $out in *Error*|*"  Line "*) fail "lfprint demo reported a problem: $out" ;; esac
[ -s demo.pif ] || fail "no print image file demo.pif"

# The installed programs and data print what the build tree prints with the
# fonts it built and the data sources.
mkdir ref && (cd ref && LUMAFOIL_APPEND="$main/data/fonts:$src/data:$src/data/examples" \
  "$main/print/lfprint" demo /output:demo >/dev/null </dev/null)
cmp -s demo.pif ref/demo.pif || fail "the installed lfprint printed other bytes than the build's"

# On a printer of another resolution the installed programs take its set
# without any setting, as the build tree's do from its fonts folder.
mkdir model4 && (cd model4 && printf '.qq 4\r\n.qg c\r\n.qf c40\r\n.qd b:\r\n' >lfconf.dat &&
  "$prefix/bin/lfprint" demo /output:demo >/dev/null </dev/null &&
  mkdir ref && cp lfconf.dat ref/ && cd ref && LUMAFOIL_APPEND="$main/data/fonts:$src/data/examples" \
  "$main/print/lfprint" demo /output:demo >/dev/null </dev/null) || fail "lfprint demo for model 4 failed"
cmp -s model4/demo.pif model4/ref/demo.pif || fail "the installed lfprint printed other bytes for model 4"
cmp -s model4/demo.pif demo.pif && fail "model 4 printed the bytes of model 1"

sheets=$("$prefix/bin/lfpif" demo.pif --model 1) || fail "lfpif cannot draw demo.pif: $sheets"
[ -s demo-1.png ] || fail "lfpif drew no sheet: $sheets"
# Without --model lfpif reads the installed lfconf.dat, as lfprint does.
pdf=$("$prefix/bin/lfpif" demo.pif --pdf demo.pdf 2>&1) || fail "lfpif cannot make demo.pdf: $pdf"
qpdf --check demo.pdf >/dev/null || fail "demo.pdf is not a sound PDF"

# The installed manual pages carry the version the programs give.
version=$("$prefix/bin/lfprint" --version) || fail "lfprint --version failed"
for page in "$prefix"/share/man/man1/*.1; do
  grep -q "^\.TH .* \"Lumafoil ${version##* }\" " "$page" || fail "$(basename "$page") does not name ${version##* }"
done

# The installed editor starts a new presentation from the first template of
# its F3 menu (budget.tem), which it finds in the data folder: Enter, Enter
# take it, then Esc, Enter, Enter save and leave.
if [ -e "$src/data/templates/budget.tem" ]; then
  printf '\r\r\033\r\r' | "$prefix/bin/lfedit" talk >/dev/null || fail "lfedit failed"
  [ -e talk.pre ] || fail "lfedit made no talk.pre from a template"
  [ "$(tr -d '\r' < talk.pre)" = "$(tr -d '\r' < "$src/data/templates/budget.tem")" ] ||
    fail "lfedit's new talk.pre is not the budget template"
fi

# Installed into another prefix than the configured one, the programs find
# the data folder beside their bin/ folder.
moved=$work/moved
rm -rf "$moved" && cmake --install "$build" --prefix "$moved" >/dev/null
mkdir "$empty/moved" && cd "$empty/moved"
mv "$data" "$data.away"  # the configured data folder is not there to help
out=$("$moved/bin/lfprint" demo /output:demo </dev/null) || { mv "$data.away" "$data"; fail "the moved lfprint failed: $out"; }
mv "$data.away" "$data"
cmp -s demo.pif ../demo.pif || fail "the moved installation printed other bytes"

echo "installed into $prefix; demo printed from $empty: $sheets"
