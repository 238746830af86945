#!/usr/bin/env bash
# Builds the server and runs it on the bundled sample data.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMS_BUILD_TESTS=OFF
cmake --build "$build" -j "$(nproc)"
exec "$build/bin/MapServer" "$@"
