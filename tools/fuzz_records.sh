# Shared by the libFuzzer targets over generated records (tools/fuzz.d/*_pack.sh);
# sourced, not run. A target's records are generated from their tables into the
# fuzz folder and compiled once each with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer); a table's edit recompiles its records.
#   FUZZ_SECONDS   run time (default 60)
#   FUZZ_DIR       build and corpus folder (default build-fuzz)
#   FUZZ_JOBS      parallel compiles (default 2)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds=${FUZZ_SECONDS:-60}
dir=${FUZZ_DIR:-build-fuzz}
jobs=${FUZZ_JOBS:-2}

# fuzz_records_build <name> <target source> <table folder> <other sources>...
# Builds "$dir/<name>_fuzz" and makes "$corpus" the target's seed folder.
fuzz_records_build() {
  local name=$1 main=$2 tables=$3
  shift 3
  local gen=$dir/$name/records obj=$dir/$name/obj
  corpus=$dir/corpus/$name
  mkdir -p "$gen" "$obj" "$corpus"
  /usr/bin/python3 tools/recgen/recgen.py --src . --out "$gen" "$tables"/*.rec
  local flags=(-std=c++20 -g -O1 -Wall -Wextra -I. -I"$gen" -I"$gen/$tables" -I"$tables"
               -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined)
  local sources=("$gen/$tables"/*.cpp "$@" foundation/ByteCursor.cpp foundation/RecordDump.cpp
                 foundation/HexText.cpp)
  # Compile what changed since its object was made (a header change: remove $obj).
  local stale=() s o
  for s in "${sources[@]}"; do
    o=$obj/$(echo "$s" | tr '/' '_').o
    if [ ! -e "$o" ] || [ "$s" -nt "$o" ]; then stale+=("$s"); fi
  done
  if [ ${#stale[@]} -gt 0 ]; then
    # The headers every record includes are parsed once, not once a record:
    # that is most of a record's compile time. Made again with each compile
    # so that it never lags behind a header.
    local pch=$obj/records_pch.h
    printf '#include %s\n' '<string>' '<utility>' '<vector>' '"foundation/BaseType.h"' \
      '"foundation/ByteCursor.h"' '"foundation/LogFront.h"' '"foundation/RecordCodec.h"' \
      '"foundation/RecordDump.h"' '"foundation/RecordLayout.h"' > "$pch"
    clang++ "${flags[@]}" -x c++-header "$pch" -o "$pch.pch"
    printf '%s\n' "${stale[@]}" | xargs -P "$jobs" -I{} sh -c \
      'o="$1/$(echo "$2" | tr / _).o"; shift 2; clang++ "$@" -c "$0" -o "$o"' {} "$obj" "{}" \
      "${flags[@]}" -include-pch "$pch.pch"
  fi
  clang++ "${flags[@]}" -fsanitize=fuzzer "$main" "$obj"/*.o -o "$dir/${name}_fuzz"
}

# seed <file> <printf text>: one seed of the target's corpus.
seed() { printf "$2" > "$corpus/$1"; }

# fuzz_records_run <name> <what is fuzzed>
fuzz_records_run() {
  echo "Fuzzing the $2 for ${seconds}s"
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ASAN_OPTIONS=detect_leaks=1 \
    "$dir/${1}_fuzz" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$dir/" "$corpus" 2>&1 | tail -n 40
}
