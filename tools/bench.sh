#!/usr/bin/env bash
# Builds the benchmarks in a release build and runs them (all, or those named).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
build=${BUILD_DIR:-build-bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMS_BUILD_TESTS=OFF -DMS_BUILD_BENCH=ON
cmake --build "$build" -j "$(nproc)"
for b in "$build"/bin/*_bench; do
  name=$(basename "$b")
  if [ $# -eq 0 ] || [[ " $* " == *" $name "* ]]; then "$b"; fi
done
