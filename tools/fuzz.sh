#!/usr/bin/env bash
# Builds the score file fuzz target with clang (libFuzzer, AddressSanitizer, UndefinedBehavior-
# Sanitizer) into build-fuzz/ and runs it for the given number of seconds (default 60). Exits
# non-zero when the target crashes or a check in it fails.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLOVEC_FUZZ=ON >/dev/null
cmake --build build-fuzz -j"${JOBS:-6}" --target fuzz_scorefile

corpus=build-fuzz/corpus-scorefile
mkdir -p "$corpus"
seeds=()
[ -d tests/fixtures/results/fuzz ] && seeds+=(tests/fixtures/results/fuzz)

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
exec build-fuzz/tests/fuzz/fuzz_scorefile -max_total_time="$seconds" -max_len=2048 \
  -artifact_prefix=build-fuzz/ "$corpus" "${seeds[@]}"
