#!/usr/bin/env bash
# Builds every test with AddressSanitizer and UndefinedBehaviorSanitizer and runs them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
jobs=$(nproc)
build=${BUILD_DIR:-build-test}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMS_SANITIZE=ON -DMS_BUILD_TESTS=ON
cmake --build "$build" -j "$jobs"
# The embedded interpreter keeps its own arenas alive until exit: leaks are not reported.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Bounded fuzz runs first, so that the test summary is the last thing printed.
for f in tools/fuzz.d/*.sh; do
  if [ -e "$f" ]; then bash "$f"; fi
done
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600
