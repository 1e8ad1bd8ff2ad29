#!/usr/bin/env bash
# Sets up, builds and starts the game. Extra arguments go to the game (see README).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
cd "$root"
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 8 ] && jobs=8
tools/setup.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs" --target quillmoor
exec build/app/quillmoor "$@"
