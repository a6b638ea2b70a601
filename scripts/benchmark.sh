#!/usr/bin/env bash
# Times the worst-case run of orvek (200 points after three turns, splay on,
# so that the KML document carries the most coordinate lines) against the
# program as it was before its scratch file was mapped into memory: the
# parent commit of that change, built from its own sources.  Both binaries
# run alternately on the same input in folders of their own; the script
# prints the median whole-run time of each (in the temporary folder, and
# for comparison in a tmpfs folder where there is one), the system calls of
# one run of each (strace -c -f), and the cost of one number through the
# scratch file.
#
# Targets: under 300 system calls in all for a run of the new binary, and
# a median whole-run time at most a third of the earlier binary's.
#
# Usage: scripts/benchmark.sh [RUNS [BASE_COMMIT]]
#   RUNS         runs of each binary (default 31)
#   BASE_COMMIT  the earlier program (default: the last commit with the
#                shared scratch file of pwrite/pread calls)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-31}
base_commit=${2:-59179f7abfaba374c9efdd19e8536f2f08f646b8}
build="$root/build/benchmark-release"
base_root="$root/build/benchmark-base"

"$root/scripts/setup-packages.sh" cmake g++ git strace libbenchmark-dev nettle-dev pkg-config \
  libgeographiclib-dev >/dev/null

echo "== Release build in $build"
cmake -S "$root" -B "$build" --no-warn-unused-cli -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DORVEK_BENCHMARKS=ON >/dev/null
cmake --build "$build" --target orvek orvek_core -j 2 >/dev/null
bench_binary="$build/orvek_benchmarks"
if ! cmake --build "$build" --target orvek_benchmarks -j 2 >/dev/null 2>&1; then
  # Without a benchmark target in the build files, link it here.
  bench_binary="$build/coordinate_text_benchmark"
  c++ -O2 -std=c++20 -I "$root/src" "$root"/benchmarks/*.cpp "$build/liborvek_core.a" \
    -lbenchmark -lpthread -o "$bench_binary"
fi
new_orvek="$build/orvek"

# The earlier program from its own sources, built once per commit.
base_id=$(git -C "$root" rev-parse --verify --quiet "$base_commit^{commit}") || {
  echo "commit $base_commit is not in this repository's history" >&2
  exit 1
}
base_src="$base_root/src-${base_id:0:12}"
base_build="$base_root/build-${base_id:0:12}"
base_orvek="$base_build/orvek"
if [ ! -x "$base_orvek" ]; then
  echo "== Release build of ${base_id:0:12} in $base_build"
  rm -rf "$base_src"
  mkdir -p "$base_src"
  git -C "$root" archive "$base_id" | tar -x -C "$base_src"
  cmake -S "$base_src" -B "$base_build" --no-warn-unused-cli -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$base_build" --target orvek -j 2 >/dev/null
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/orvek-benchmark-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

# The worst-case input files.
source "$root/scripts/worst-case-inputs.sh"

printf 'Worst_case\n\n' > console_input.txt
run_in() { (cd "$1" && "$2" < console_input.txt >/dev/null); }

# The point count after the turns: the number of the last row of allTracks.txt.
final_point_count() { tail -n 1 allTracks.txt | cut -c1-3 | tr -d ' \r'; }

# The most input points whose turns stay within the 200 points of the table
# (138 give exactly 200 with the turn construction as it stands).
points=$(make_worst_case_inputs run_in . "$new_orvek")
kml=OrvekOUT_Worst_case.kml
lines=$(grep -c '^             [-*0-9]' "$kml")
echo "== Worst case: $points input points, $(final_point_count) points after the turns"
echo "   $(grep -c '<Placemark>' "$kml") placemarks, $lines coordinate lines, $((lines * 3)) numbers"

# Times both binaries on the worst case in folders under $1, one folder per
# binary, each with the same input and its own earlier outputs, as a user who
# runs the program again finds them.  Microseconds from bash's own clock, so
# that no timing process is started inside the measured span; the two
# binaries take turns, and which goes first alternates, so that both see the
# same machine.
compare_in() { # parent-folder label
  local parent=$1 label=$2 side file i
  for side in before after; do
    rm -rf "${parent:?}/$side"
    mkdir "$parent/$side"
    cp PATH_INPUT.txt TURN_INPUT.txt console_input.txt "$parent/$side/"
  done
  run_in "$parent/before" "$base_orvek"
  run_in "$parent/after" "$new_orvek"
  for file in Tracks.txt allTracks.txt Sample_PATH_INPUT.txt Sample_TURN_INPUT.txt "$kml"; do
    if ! cmp -s "$parent/before/$file" "$parent/after/$file"; then
      echo "the two binaries write different $file" >&2
      exit 1
    fi
  done
  local times_before=() times_after=()
  for i in $(seq "$runs"); do
    if ((i % 2)); then
      times_before+=("$(time_run "$parent/before" "$base_orvek")")
      times_after+=("$(time_run "$parent/after" "$new_orvek")")
    else
      times_after+=("$(time_run "$parent/after" "$new_orvek")")
      times_before+=("$(time_run "$parent/before" "$base_orvek")")
    fi
  done
  local median_before median_after ratio verdict
  median_before=$(median "${times_before[@]}")
  median_after=$(median "${times_after[@]}")
  ratio=$(awk -v a="$median_after" -v b="$median_before" 'BEGIN { printf "%.2f", a / b }')
  verdict=$(awk -v a="$median_after" -v b="$median_before" \
    'BEGIN { print (3 * a <= b) ? "met" : "NOT met" }')
  echo "== Whole run in $label ($parent), median of $runs alternate runs each:"
  echo "   every output of the two binaries is the same, byte for byte"
  echo "   before (${base_id:0:12}): $(ms "$median_before") ms"
  echo "   after  (this tree):    $(ms "$median_after") ms"
  echo "   after / before = $ratio (target at most 0.33: $verdict)"
}
time_run() { # folder binary -> microseconds
  local start end
  start=${EPOCHREALTIME/[.,]/}
  run_in "$1" "$2"
  end=${EPOCHREALTIME/[.,]/}
  echo $((end - start))
}
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END {
  print (NR % 2) ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
ms() { awk -v t="$1" 'BEGIN { printf "%.1f", t / 1000 }'; }

# The target holds for the temporary folder, a disk file system as a user's
# working folder is.  A tmpfs folder, where there is one, shows the same runs
# without the file system's journal and writeback work.
compare_in "$work" "the temporary folder ($(df --output=fstype "$work" | tail -n 1))"
if [ -d /dev/shm ] && [ -w /dev/shm ] && [ "$(stat -f -c %T /dev/shm)" = tmpfs ]; then
  memory=$(mktemp -d /dev/shm/orvek-benchmark-XXXXXX)
  trap 'rm -rf "$work" "$memory"' EXIT
  compare_in "$memory" "a tmpfs folder"
fi

# System calls of one whole run, child processes included.
syscalls() { # folder binary -> total count
  (cd "$1" && strace -c -f -o strace.txt "$2" < console_input.txt >/dev/null)
  awk '$NF == "total" { print $4 }' "$1/strace.txt"
}
calls_before=$(syscalls "$work/before" "$base_orvek")
calls_after=$(syscalls "$work/after" "$new_orvek")
verdict=$( ((calls_after < 300)) && echo met || echo "NOT met")
echo "== System calls of one run (strace -c -f):"
echo "   before: $calls_before"
echo "   after:  $calls_after (target under 300: $verdict)"
echo "   after, by call:"
awk 'NR > 2 && $1 ~ /^[0-9]/ && $NF != "total" { printf "     %-16s %s\n", $NF, $4 }' \
  "$work/after/strace.txt"

echo "== Coordinate text (Google Benchmark, in this folder)"
csv=$("$bench_binary" --benchmark_format=csv --benchmark_min_time=0.2 2>/dev/null)
nanoseconds() { # benchmark name -> real time per iteration in ns
  printf '%s\n' "$csv" | awk -F, -v name="\"$1\"" '$1 == name {
    t = $3; u = $5; if (u == "us") t *= 1000; if (u == "ms") t *= 1000000; printf "%.0f", t }'
}
echo "   numberText through the scratch file: $(nanoseconds numberTextThroughScratchFile) ns" \
  "per number (field text alone: $(nanoseconds fieldTextInMemory) ns)"
echo "   coordinateLine:                      $(nanoseconds coordinateLineThroughScratchFile) ns per line"
