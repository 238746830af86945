#!/usr/bin/env bash
# Builds the server (release) and the GameServer relay (the target gs_relay,
# in $build/load/), then runs the load driver (tools/load/load_driver.py)
# with the arguments given; without any, the standard set: the sample map
# crowded with 100, 500, 1000 and 2000 players, then the large map spread
# with 100 to 8000. One server at a time.
# The build folder is $BUILD_DIR (build-release by default); each run's
# figures are added to $build/load/results.jsonl.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tools/deps.sh
build=${BUILD_DIR:-build-release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMS_BUILD_TESTS=OFF
cmake --build "$build" -j "${JOBS:-$(nproc)}"
driver=(/usr/bin/python3 tools/load/load_driver.py --bin "$build/bin" --relay "$build/load/gs_relay"
        --results "$build/load/results.jsonl")
if [ $# -gt 0 ]; then
  exec "${driver[@]}" "$@"
fi
# A driver that Ctrl-C or SIGTERM ended (status 128 + the signal) ends the set.
status=0
for set in "--map sample --placement crowded --players 100,500,1000,2000" \
           "--map large --placement spread --players 100,500,1000,2000,4000,8000"; do
  # shellcheck disable=SC2086
  "${driver[@]}" $set || { code=$?; [ $code -gt 128 ] && exit $code; status=1; }
done
exit $status
