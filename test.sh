#!/usr/bin/env bash
# Sets up, builds and runs every test: the normal build, then the sanitizer build
# (address + undefined behaviour). Exits non-zero on the first failure. Each step's time is
# printed as it ends, so a slow one shows.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
cd "$root"
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 8 ] && jobs=8

step() {
  local name=$1 start=$SECONDS
  shift
  "$@"
  echo "test.sh: $name took $((SECONDS - start)) s"
}

step "configure" tools/setup.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_WERROR=ON
step "build" cmake --build build -j "$jobs"
step "tests" ctest --test-dir build --output-on-failure -j "$jobs"
if [ -x build/tools/levelcheck ]; then
  step "levelcheck" build/tools/levelcheck "$root/assets"
  # Every shipped round's recorded solution must win and each losing move must lose.
  step "replays" build/tools/levelcheck --replay-solutions --jobs "$jobs" "$root/assets"
fi

# The sanitizer build needs only what its tests run: no game binary, tools or benchmarks.
step "asan configure" tools/setup.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DQM_SANITIZE=ON -DQM_BENCH=OFF -DQM_WERROR=ON
step "asan build" cmake --build build-asan -j "$jobs" --target qm_tests
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  step "asan tests" ctest --test-dir build-asan --output-on-failure -j "$jobs"
echo "all tests passed (in $SECONDS s)"
