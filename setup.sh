#!/usr/bin/env bash
# Sets up Lumafoil on a Debian machine and runs one of its jobs.
#   ./setup.sh demo    install packages, build, run the main job on the shipped demo
#   ./setup.sh test    install packages, check the format, build, run the whole test suite
#                      (one case a process, and the whole binary in one process)
#   ./setup.sh build   install packages and build only
#   ./setup.sh asan    build with AddressSanitizer + UBSan in build-asan/ and run the suite
# The Debian package list lives here and only here.
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          libfreetype-dev libpng-dev libsdl2-dev libncurses-dev fonts-urw-base35
          libsixel-dev libchafa-dev libcairo2-dev groff
          libunistring-dev zlib1g-dev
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

# The whole test binary in one process, as a user's long session or a
# program that composes many times would run the libraries: once in the
# default order and once shuffled with a fixed seed, so that a record one
# test leaves behind shows up in another. ctest alone runs each case in a
# fresh process and would hide it. The two runs go side by side: the cases
# are already made to run in parallel processes under ctest.
one_process() {   # one_process BUILD_DIR
  local binary="$1/tests/lumafoil_tests" log_default log_shuffled status=0
  log_default=$(mktemp) log_shuffled=$(mktemp)
  "$binary" --gtest_brief=1 >"$log_default" 2>&1 &
  local default_pid=$!
  "$binary" --gtest_brief=1 --gtest_shuffle --gtest_random_seed=31 >"$log_shuffled" 2>&1 &
  local shuffled_pid=$!
  wait "$default_pid" || { echo "$1: one process, default order failed:" >&2; tail -n 40 "$log_default" >&2; status=1; }
  wait "$shuffled_pid" || { echo "$1: one process, shuffled (seed 31) failed:" >&2; tail -n 40 "$log_shuffled" >&2; status=1; }
  echo "$1, one process, default order: $(tail -n 1 "$log_default")"
  echo "$1, one process, shuffled (seed 31): $(tail -n 1 "$log_shuffled")"
  rm -f "$log_default" "$log_shuffled"
  return "$status"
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
    one_process build
    # The same suite under AddressSanitizer and UBSan; the install tests
    # build a plain tree of their own, which the first run has covered.
    build build-asan asan
    ctest --test-dir build-asan --output-on-failure -j"$(nproc)" -E '^install\.'
    one_process build-asan
    fuzz_smoke ;;
  asan)
    build build-asan asan
    ctest --test-dir build-asan --output-on-failure -j"$(nproc)" ;;
  *) echo "usage: $0 demo|test|build|asan" >&2; exit 2 ;;
esac
