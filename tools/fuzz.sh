#!/usr/bin/env bash
# Builds the fuzz targets of the score file and of the replay file with clang (libFuzzer,
# AddressSanitizer, UndefinedBehaviorSanitizer) into build-fuzz/ and runs each for the given number
# of seconds (default 60). Exits non-zero when a target crashes or a check in it fails.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLOVEC_FUZZ=ON >/dev/null
cmake --build build-fuzz -j"$(tools/jobs.sh)" --target fuzz_scorefile fuzz_replay

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# fuzz NAME MAX_LEN SEED_FOLDER
fuzz() {
  local corpus=build-fuzz/corpus-$1
  mkdir -p "$corpus"
  local seeds=()
  [ -d "$3" ] && seeds+=("$3")
  build-fuzz/tests/fuzz/fuzz_$1 -max_total_time="$seconds" -max_len="$2" \
    -artifact_prefix=build-fuzz/ "$corpus" "${seeds[@]}"
}
fuzz scorefile 2048 tests/fixtures/results/fuzz
fuzz replay 65536 tests/fixtures/replays
