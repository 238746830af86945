#!/usr/bin/env bash
# Builds the server and plays a short session on the bundled sample map: the
# test peer (tests/e2e/map_session.py) is the map manager and the GameServer;
# it starts MapServer, logs the sample player in, walks it, logs it out and
# stops the server, saying what happens. The run folder is $build/session;
# the server's logs are in $build/session/ServerLog/. Arguments go to the peer
# (such as --map SampleFB). Ctrl-C stops the session: it says so, stops the
# server and removes its shared block, the shared tables and its lock file.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMS_BUILD_TESTS=OFF
cmake --build "$build" -j "$(nproc)"
exec /usr/bin/python3 tests/e2e/map_session.py --bin "$build/bin" --run-dir "$build/session" "$@"
