#!/usr/bin/env bash
# Sets up Lumafoil on a Debian machine and runs one of its jobs.
#   ./setup.sh demo    install packages, build, run the main job on the shipped demo
#   ./setup.sh test    install packages, check the format, build, run the whole test suite
#   ./setup.sh build   install packages and build only
#   ./setup.sh asan    build with AddressSanitizer + UBSan in build-asan/ and run the suite
# The Debian package list lives here and only here.
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          libfreetype-dev libpng-dev libsdl2-dev libncurses-dev fonts-urw-base35
          libsixel-dev libchafa-dev libcairo2-dev groff
          libunistring-dev
          clang libclang-rt-14-dev clang-format
          tmux groff-base man-db poppler-utils qpdf xvfb xauth libsixel-bin)

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${missing[@]}"
  else
    echo "Lumafoil needs these Debian packages; run as root:" >&2
    echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
}

build() {   # build DIR PRESET
  cmake --preset "$2" >/dev/null
  cmake --build "$1" -j"$(nproc)"
}

# A short run of every fuzz target: a fixed seed and count make it the same
# run every time, starting from the inputs that once went wrong.
fuzz_smoke() {
  CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -DLUMAFOIL_FUZZ=ON -DLUMAFOIL_TESTS=OFF >/dev/null
  cmake --build build-fuzz -j"$(nproc)"
  for target in presentation configuration font print_image help; do
    corpus=$(mktemp -d)
    [ -d "tests/data/regress/$target" ] && cp -r "tests/data/regress/$target/." "$corpus/"
    echo "fuzz_$target: 2000 runs"
    "build-fuzz/fuzz/fuzz_$target" -seed=1 -runs=2000 -timeout=10 -max_len=4096 "$corpus" 2>&1 | tail -n 1
    status=${PIPESTATUS[0]}
    rm -rf "$corpus"
    [ "$status" -eq 0 ] || { echo "fuzz_$target failed" >&2; exit 1; }
  done
}

job=${1:-build}
install_packages
case "$job" in
  build) build build dev ;;
  demo)
    build build dev
    bash scripts/demo.sh build ;;
  test)
    scripts/check_format.sh
    build build dev
    ctest --test-dir build --output-on-failure -j"$(nproc)"
    # The same suite under AddressSanitizer and UBSan; the install tests
    # build a plain tree of their own, which the first run has covered.
    build build-asan asan
    ctest --test-dir build-asan --output-on-failure -j"$(nproc)" -E '^install\.'
    fuzz_smoke ;;
  asan)
    build build-asan asan
    ctest --test-dir build-asan --output-on-failure -j"$(nproc)" ;;
  *) echo "usage: $0 demo|test|build|asan" >&2; exit 2 ;;
esac
