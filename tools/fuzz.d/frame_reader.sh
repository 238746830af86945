#!/usr/bin/env bash
# Builds the frame reader's libFuzzer target with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs it for a bounded time.
#   FUZZ_SECONDS   run time (default 60)
#   FUZZ_DIR       build and corpus folder (default build-fuzz)
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${FUZZ_SECONDS:-60}
dir=${FUZZ_DIR:-build-fuzz}
corpus=$dir/corpus/frame_reader
mkdir -p "$dir" "$corpus"

clang++ -std=c++20 -g -O1 -Wall -Wextra -I. \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  fuzz/FrameReaderFuzz.cpp platform/tollgrove/FrameReader.cpp platform/tollgrove/FrameWriter.cpp \
  -o "$dir/frame_reader_fuzz"

# Seeds: a packet frame, a raw frame, an empty packet, and the bad inputs the
# reader must refuse (first byte: the chunk size).
seed() { printf "$2" > "$corpus/$1"; }
seed packet   '\x03\x0c\x00\x00\x00\x00\x78\x56\x34\x12\x01\x02\x01\x09\x06hi'
seed raw      '\x00\x02\x00\x00\x00\x01\x05'
seed empty    '\x01\x0a\x00\x00\x00\x00\x00\x00\x00\x00\xff\xff\x07\x00\x00'
seed zero     '\x00\x00\x00\x00\x00'
seed toolarge '\x00\x01\x00\x00\x01'
seed type     '\x00\x01\x00\x00\x00\x07'
seed short    '\x00\x05\x00\x00\x00\x00\x01\x02\x03\x04'

echo "Fuzzing the frame reader for ${seconds}s"
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ASAN_OPTIONS=detect_leaks=1 \
  "$dir/frame_reader_fuzz" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$dir/" "$corpus" 2>&1 | tail -n 40
