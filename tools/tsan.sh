#!/usr/bin/env bash
# The services tests under ThreadSanitizer: tools/tsan.sh
# The analytics worker, the web requests and the ping operations run on threads of their own and
# hand results to the main thread; this builds their tests with -DQM_TSAN=ON (build-tsan) and
# runs them, failing on the first data race reported.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-tsan
"$root/tools/setup.sh" "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_TSAN=ON -DQM_BENCH=OFF -DQM_WERROR=ON
nice cmake --build "$build" -j3 --target test_services test_services_game
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
start=$SECONDS
"$build/tests/engine/services/test_services"
"$build/tests/game/services/test_services_game"
echo "tsan: the services tests ran without a data race report in $((SECONDS - start)) s"
