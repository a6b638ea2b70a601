#!/usr/bin/env bash
# Builds the input-file fuzz target with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) outside CMake and runs it.
#
#   fuzz/run-fuzzer.sh [SECONDS] [extra libFuzzer options...]
#
# SECONDS defaults to 60.  The corpus grows in build/fuzz/corpus and is kept
# between runs; the seeds are the two sample files joined into one input;
# crashing inputs land in build/fuzz/artifacts/.  Exit status 0 when the run
# found nothing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
build=${ORVEK_FUZZ_BUILD:-$root/build/fuzz}
mkdir -p "$build/corpus" "$build/seeds" "$build/artifacts"

sources=("$root"/src/input/*.cpp "$root"/src/text/*.cpp "$root"/src/model/*.cpp)
echo "== building $build/input_fuzzer"
clang++ -std=c++20 -g -O1 -ffp-contract=off -fno-omit-frame-pointer \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I "$root/src" -I "$root/tests" \
  "$root/fuzz/input_fuzzer.cpp" "${sources[@]}" -lnettle -o "$build/input_fuzzer"

# Seeds: the sample files as a run writes them, and the same with three turns.
golden="$root/tests/data/golden"
separator=$'\n@@ TURN_INPUT.txt @@\n'
{ cat "$golden/sample/Sample_PATH_INPUT.txt"; printf '%s' "$separator";
  cat "$golden/sample/Sample_TURN_INPUT.txt"; } > "$build/seeds/sample"
{ cat "$golden/sample3/PATH_INPUT.txt"; printf '%s' "$separator";
  cat "$golden/sample3/TURN_INPUT.txt"; } > "$build/seeds/sample3"
cp "$golden/sample/Sample_PATH_INPUT.txt" "$build/seeds/path-only"

echo "== fuzzing for $seconds s"
cd "$build"
exec ./input_fuzzer -max_total_time="$seconds" -max_len=20000 -timeout=10 \
  -rss_limit_mb=2048 -print_final_stats=1 -dict="$root/fuzz/input.dict" \
  -artifact_prefix="$build/artifacts/" "$@" "$build/corpus" "$build/seeds"
