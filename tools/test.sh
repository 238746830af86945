#!/usr/bin/env bash
# Builds every test with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# them; then builds the threaded tests alone with ThreadSanitizer (a build folder
# of its own) and runs them. A failed test, or any ThreadSanitizer report, fails
# the command.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
jobs=$(nproc)
build=${BUILD_DIR:-build-test}
tsan=${TSAN_BUILD_DIR:-build-tsan}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMS_SANITIZE=ON -DMS_BUILD_TESTS=ON
cmake --build "$build" -j "$jobs"
cmake -S . -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMS_TSAN=ON -DMS_BUILD_TESTS=ON
cmake --build "$tsan" -j "$jobs" --target tsan_tests
# The embedded interpreter keeps its own arenas alive until exit: leaks are not reported.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# The first report ends the test process, which fails its test. No suppressions
# are needed today; tools/tsan.supp is where one would go, with its reason.
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tools/tsan.supp}
# Bounded fuzz runs first, so that the test summaries are the last thing printed.
# Each run takes one core for its whole time: CI gives them 30 seconds each
# (a longer search: FUZZ_SECONDS).
export FUZZ_SECONDS=${FUZZ_SECONDS:-30}
for f in tools/fuzz.d/*.sh; do
  if [ -e "$f" ]; then bash "$f"; fi
done
# Each test program runs whole in one process, its tests shuffled (the seed is
# on the second line of its output): see ms_test_sources.
status=0
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600 || status=1
# This ThreadSanitizer runtime cannot map its shadow memory when the kernel
# randomises mappings more widely than it expects: run without randomisation.
norandom=()
if setarch "$(uname -m)" -R true 2>/dev/null; then norandom=(setarch "$(uname -m)" -R); fi
"${norandom[@]}" ctest --test-dir "$tsan" -L tsan --output-on-failure -j "$jobs" --timeout 600 || status=1
exit $status
