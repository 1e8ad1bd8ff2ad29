#!/usr/bin/env bash
# Prints the end state hash of every shipped replay, one line each, sorted:
#   tools/replayhashes.sh [BUILD_DIR] [SEED]
# Two builds must print the same lines; tools/replayhashes.sh --compare A B [SEED] plays every
# replay in both (the normal build and the sanitizer build, say) and prints any difference.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

hashes() {
  local build=$1 seed=$2
  [ -x "$build/tools/levelcheck" ] || nice cmake --build "$build" -j3 --target levelcheck >/dev/null
  "$build/tools/levelcheck" --replay-solutions --seed "$seed" --jobs 3 "$root/assets" |
    sed -n "s/^PASS \(.*\): .*, state \([0-9a-f]*\)$/\1 \2/p; s/^FAIL /FAIL /p" | sort
}

if [ "${1:-}" = "--compare" ]; then
  a=${2:?first build dir} b=${3:?second build dir} seed=${4:-1}
  diff <(hashes "$a" "$seed") <(hashes "$b" "$seed") && echo "replayhashes: $a and $b agree on every replay (seed $seed)"
else
  hashes "${1:-$root/build}" "${2:-1}"
fi
