#!/usr/bin/env bash
# Builds the client packet decoder's libFuzzer target with clang (AddressSanitizer
# and UndefinedBehaviorSanitizer) and runs it for a bounded time. The records are
# generated from their tables into the fuzz folder and compiled once each; a
# table's edit recompiles its records.
#   FUZZ_SECONDS   run time (default 60)
#   FUZZ_DIR       build and corpus folder (default build-fuzz)
#   FUZZ_JOBS      parallel compiles (default 2)
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${FUZZ_SECONDS:-60}
dir=${FUZZ_DIR:-build-fuzz}
jobs=${FUZZ_JOBS:-2}
gen=$dir/client_pack/records
obj=$dir/client_pack/obj
corpus=$dir/corpus/client_pack
mkdir -p "$gen" "$obj" "$corpus"

/usr/bin/python3 tools/recgen/recgen.py --src . --out "$gen" GameLogic/ClientPack/*.rec
flags=(-std=c++20 -g -O1 -Wall -Wextra -I. -I"$gen" -I"$gen/GameLogic/ClientPack" -IGameLogic/ClientPack
       -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined)
sources=("$gen"/GameLogic/ClientPack/*.cpp GameLogic/ClientPack/ClientPackTable.cpp
         GameLogic/ClientPack/ClientPackCatalogue.cpp ShareDefine/PythonPacketParse.cpp
         foundation/ByteCursor.cpp foundation/RecordDump.cpp foundation/HexText.cpp)
# Compile what changed since its object was made (a header change: remove $obj).
stale=()
for s in "${sources[@]}"; do
  o=$obj/$(echo "$s" | tr '/' '_').o
  if [ ! -e "$o" ] || [ "$s" -nt "$o" ]; then stale+=("$s"); fi
done
if [ ${#stale[@]} -gt 0 ]; then
  printf '%s\n' "${stale[@]}" | xargs -P "$jobs" -I{} sh -c \
    'o="$1/$(echo "$2" | tr / _).o"; shift 2; clang++ "$@" -c "$0" -o "$o"' {} "$obj" "{}" "${flags[@]}"
fi
clang++ "${flags[@]}" -fsanitize=fuzzer fuzz/ClientPackFuzz.cpp "$obj"/*.o -o "$dir/client_pack_fuzz"

# Seeds: a fixed record, texts, counted lists, and packets the decoder refuses.
seed() { printf "$2" > "$corpus/$1"; }
seed choose    '\x01\x02\x04\x03\x02\x01'
seed talkmi    '\x02\x06\x01\x03bob\x02\x00hi'
seed shop      '\x14\x01sssssssssssssssssssssssssssssssssssssssssssssssssss\x01\x01\x07\x01\x00\x00\x00\x02\x00\x00\x00\x03\x00\x00\x00\x04\x00\x00\x00'
seed labels    '\x19\x09\x02\x01\x00\x00\x00\x02\x00\x00\x00'
seed mail      '\x12\x02toooooooooooooooooooooooooooooooo\x00titleeeeeeeeeeeeeeee\x00\x02\x00hi\x01\x00\x00\x00\x01\x02\x05\x06'
seed gm        '\x32\x0c\x03abc'
seed shortlen  '\x08\x02\xff'
seed unknown   '\x1c\x01'
seed one       '\x01'

echo "Fuzzing the client packet decoder for ${seconds}s"
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ASAN_OPTIONS=detect_leaks=1 \
  "$dir/client_pack_fuzz" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$dir/" "$corpus" 2>&1 | tail -n 40
