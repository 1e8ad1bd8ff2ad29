#!/usr/bin/env bash
# Sets up, builds and runs every test: the normal build, then the sanitizer build
# (address + undefined behaviour). Exits non-zero on the first failure.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
cd "$root"
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 8 ] && jobs=8

tools/setup.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure -j "$jobs")
if [ -x build/tools/levelcheck ]; then
  build/tools/levelcheck "$root/assets"
  # Every shipped round's recorded solution must win and each losing move must lose.
  build/tools/levelcheck --replay-solutions "$root/assets"
fi

tools/setup.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DQM_SANITIZE=ON -DQM_BENCH=OFF
cmake --build build-asan -j "$jobs"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j "$jobs")
echo "all tests passed"
