#!/usr/bin/env bash
# The kill loop: tools/killloop.sh N [KVWRITER]
# Starts a writer on one save N times and kills it with SIGKILL at a random moment (while it
# opens the store or in the middle of a write); after each kill checks that the file opens as
# it was and holds every write the writer acknowledged. Exits 1 on any loss.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:?usage: killloop.sh N [KVWRITER]}
writer=${2:-$root/build/tools/killloop/kvwriter}
[ -x "$writer" ] || nice cmake --build "$root/build" -j3 --target kvwriter >/dev/null

dir=$(mktemp -d "${TMPDIR:-/tmp}/qm-killloop-XXXXXX")
trap 'rm -rf "$dir"' EXIT
file=$dir/progress.db
acked=0 lost=0 unreadable=0 early=0
for ((round = 1; round <= rounds; round++)); do
  "$writer" write "$file" >"$dir/acks" 2>"$dir/errors" &
  pid=$!
  # 0 to 40 ms: the first few land while the store is still opening, the rest mid-write.
  sleep "$(printf '0.%03d' $((RANDOM % 41)))"
  kill -KILL "$pid" 2>/dev/null || true
  status=0
  wait "$pid" 2>/dev/null || status=$?
  if [ "$status" -ne 137 ]; then
    echo "killloop: round $round: the writer stopped by itself (status $status): $(cat "$dir/errors")"
    exit 1
  fi
  from=$((acked + 1))
  last=$(awk '/^[0-9]+$/ { n = $1 } END { print n + 0 }' "$dir/acks")
  if [ "$last" -eq 0 ]; then
    early=$((early + 1))
    last=$acked
  fi
  status=0
  "$writer" check "$file" "$from" "$last" || status=$?
  case $status in
    0) ;;
    3) unreadable=$((unreadable + 1)) ;;
    *) lost=$((lost + 1)) ;;
  esac
  acked=$last
done
echo "killloop: $rounds kills ($early before the first acknowledgement), $acked acknowledged writes," \
  "$lost rounds losing an acknowledged write, $unreadable unreadable files"
[ "$lost" -eq 0 ] && [ "$unreadable" -eq 0 ]
