#!/usr/bin/env bash
# Fuzzes every data reader: tools/fuzz.sh SECONDS [TARGET...]
# Builds the fuzz targets with clang and libFuzzer (build-fuzz, -DQM_FUZZ=ON; the packages of
# tools/packages-fuzz.txt), seeds each from the shipped assets and its saved findings, runs
# each for SECONDS and prints its executions and crashes. A crash is left as
# build-fuzz/fuzz-crashes/<target>/crash-*: once mended, copy it to tests/fuzz/regressions/<target>/
# so that every build's ctest replays it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:?usage: fuzz.sh SECONDS [TARGET...]}
shift
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(prefab skeleton language recipe solution remoteconfig storevalues)
build=$root/build-fuzz

missing=()
while read -r pkg; do
  [ -z "$pkg" ] && continue
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done < "$root/tools/packages-fuzz.txt"
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq "${missing[@]}"
fi
# Warnings are errors here as in the gcc build: clang sees a few things gcc does not.
CC=clang CXX=clang++ "$root/tools/setup.sh" "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_FUZZ=ON -DQM_BENCH=OFF \
  -DQM_WERROR=ON -DCMAKE_CXX_COMPILER=clang++
nice cmake --build "$build" -j3 --target "${targets[@]/#/fuzz_}"

declare -A seeds=([prefab]="levels prefabs scenes ui" [skeleton]=skeletons [language]=lang [recipe]=audio/recipes
                  [solution]=solutions [remoteconfig]=data [storevalues]="")
status=0
for t in "${targets[@]}"; do
  corpus=$build/fuzz-corpus/$t crashes=$build/fuzz-crashes/$t
  mkdir -p "$corpus" "$crashes" "$root/tests/fuzz/regressions/$t"
  dirs=("$corpus")
  for s in ${seeds[$t]}; do dirs+=("$root/assets/$s"); done
  dirs+=("$root/tests/fuzz/regressions/$t")
  log=$build/fuzz-$t.log
  # A crash ends the target's run; its input is kept.
  nice "$build/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$crashes/" "${dirs[@]}" >"$log" 2>&1 || status=1
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | awk '{ n += $2 } END { print n + 0 }')
  found=$(find "$crashes" -type f | wc -l)
  echo "fuzz: $t: $runs executions in $seconds s, $found crash inputs kept in $crashes (log $log)"
  [ "$found" -eq 0 ] || status=1
done
exit $status
