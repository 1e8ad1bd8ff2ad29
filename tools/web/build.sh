#!/usr/bin/env bash
# Builds the game's web page into build-web/page/ (override with QM_WEB_BUILD): the dependency
# prefix first (tools/web/build-deps.sh, once), then the native build's art and sounds, then
# the page itself.
# Usage: tools/web/build.sh [Release|RelWithDebInfo|Debug]
set -euo pipefail
source "$(dirname "$0")/env.sh"
type=${1:-Release}
native=${QM_NATIVE_BUILD:-$qm_root/build}
web=${QM_WEB_BUILD:-$qm_root/build-web}
jobs=${QM_WEB_JOBS:-$(nproc 2>/dev/null || echo 2)}
[ "$jobs" -gt 8 ] && jobs=8

"$qm_root/tools/web/build-deps.sh"
# The sounds are synthesised by the native build's own tool.
"$qm_root/tools/setup.sh" "$native" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$native" -j "$jobs" --target qm_sounds

if [ ! -f "$web/build.ninja" ] || ! grep -qx "CMAKE_BUILD_TYPE:STRING=$type" "$web/CMakeCache.txt"; then
  emcmake cmake -S "$qm_root" -B "$web" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DQM_WERROR=ON \
    -DQM_WEB_DEPS="$QM_WEB_DEPS/prefix" -DQM_NATIVE_BUILD="$native"
fi
cmake --build "$web" -j "$jobs" --target quillmoor
echo "page: $web/page/index.html"
