#!/usr/bin/env bash
# Sets up, builds and starts the game. Extra arguments go to the game (see README);
# `./run.sh --web` builds the web page instead and serves it on this machine.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
cd "$root"
# --web: the browser build, served on 127.0.0.1 (tools/web/serve.sh prints the address).
if [ "${1:-}" = "--web" ]; then
  exec tools/web/serve.sh
fi
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 8 ] && jobs=8
tools/setup.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs" --target quillmoor
exec build/app/quillmoor "$@"
