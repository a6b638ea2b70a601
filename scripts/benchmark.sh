#!/usr/bin/env bash
# Times a worst-case run of orvek: 200 points after three turns, splay on,
# so that the KML document carries the most coordinate lines.  Builds a
# Release orvek and the coordinate-text benchmark, runs orvek RUNS times
# (default 30), prints the median whole-run time and the share of it spent
# in the scratch-file conversions of the coordinate text.
#
# Usage: scripts/benchmark.sh [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-30}
build="$root/build/benchmark-release"

"$root/scripts/setup-packages.sh" cmake g++ libbenchmark-dev >/dev/null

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

work=$(mktemp -d "${TMPDIR:-/tmp}/orvek-benchmark-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

# PATH_INPUT.txt with N track points: a staircase descent from 29000 ft in
# which level parts and descents alternate point by point, so that many
# points get a level-end cross line; splay on, wind 25 kt.
make_path_input() {
  local n=$1
  {
    printf ' 01 ORVEK Path input file <PATH_INPUT.txt>\r\n 02\r\n 03\r\n 04\r\n'
    printf ' 05  Start Position\r\n 06  --------------\r\n'
    printf ' 07  Latitude  (deg w/decimal) [(+)=North,(-)=South]  =   -0.030080\r\n'
    printf ' 08  Longitude (deg w/decimal) [(+)=East ,(-)=West ]  =  -78.512139\r\n'
    printf ' 09  True Bearing  (degrees of angle)                 =  172.69\r\n 10\r\n'
    printf ' 11  Delta ISA  (degrees Celcius)                     =  12.\r\n 12\r\n'
    printf ' 13  Wind: \r\n'
    printf ' 14  ----               Wind Magnitude value in Knots =  25.\r\n'
    printf ' 15    Degrees True bearing from where wind is coming = 090.\r\n 16\r\n'
    printf ' 17  Splay: \r\n'
    printf ' 18  -----     0.=Do Not add Splay   1.=Do Add Splay  =   1.\r\n'
    printf ' 19            Splay to each side of track (in feet)  = 24305.\r\n 20\r\n 21\r\n 22\r\n'
    printf ' 23            Altitude Type                          =   0.\r\n 24\r\n 25\r\n'
    printf ' 26  Total amount of track points                     = %4d.\r\n' "$n"
    for row in $(seq 27 43); do printf ' %02d\r\n' "$row"; done
    awk -v n="$n" 'BEGIN {
      for (k = 1; k <= n; k++) {
        trk = (k - 1) * 617643.0 / (n - 1);
        alt = 29000 - int(k / 2) * int(27000 / n * 2);
        printf "    %3d   %10.1f%10.1f%10.3f\r\n", k, trk, alt, (k - 1) * 0.15;
      }
    }'
  } > PATH_INPUT.txt
}

# Three turns: left 105, right 175, right 40 degrees.
make_turn_input() {
  {
    printf ' 01\r\n 02\r\n 03\r\n 04\r\n'
    printf ' 05 Total Amount of Turns   (max of 3 turns allowed)  =             3.\r\n 06\r\n 07\r\n 08\r\n'
    printf ' 09 Turn START TRACK DISTANCE from initial point (ft) =  28200.\r\n'
    printf ' 10 Constant RADIUS of Turn (ft)                      =  51000.\r\n'
    printf ' 11 Turn End HEADING CHANGE (deg) (+)=Right,(-)=Left  =   -105.\r\n'
    printf ' 12 Gardient Decrement due to turn (%% value)          =    1.10\r\n 13\r\n 14\r\n 15\r\n'
    printf ' 16 Turn START TRACK DISTANCE from initial point (ft) = 300100.\r\n'
    printf ' 17 Constant RADIUS of Turn (ft)                      =  47000.\r\n'
    printf ' 18 Turn End HEADING CHANGE (deg) (+)=Right,(-)=Left  =    175.\r\n'
    printf ' 19 Gardient Decrement due to turn (%% value)          =    1.10\r\n 20\r\n 21\r\n 22\r\n'
    printf ' 23 Turn START TRACK DISTANCE from initial point (ft) = 400100.\r\n'
    printf ' 24 Constant RADIUS of Turn (ft)                      =  39250.\r\n'
    printf ' 25 Turn End HEADING CHANGE (deg) (+)=Right,(-)=Left  =     40.\r\n'
    printf ' 26 Gardient Decrement due to turn (%% value)          =    1.10\r\n 27\r\n 28\r\n'
    printf ' 29  Apply Greadient decrements during Level Flight   =      1.\r\n'
  } > TURN_INPUT.txt
}

printf 'Worst_case\n\n' > console_input.txt
run_once() { "$build/orvek" < console_input.txt >/dev/null; }

# The point count after the turns: the number of the last row of allTracks.txt.
final_point_count() { tail -n 1 allTracks.txt | cut -c1-3 | tr -d ' \r'; }

# The most input points whose turns stay within the 200 points of the table
# (138 give exactly 200 with the turn construction as it stands).
make_turn_input
points=""
for n in $(seq 138 -1 100); do
  make_path_input "$n"
  rm -f allTracks.txt
  if run_once && [ -f allTracks.txt ]; then
    points=$n
    break
  fi
done
if [ -z "$points" ]; then
  echo "no worst-case input found" >&2
  exit 1
fi
kml=OrvekOUT_Worst_case.kml
lines=$(grep -c '^             [-*0-9]' "$kml")
conversions=$((lines * 3))
echo "== Worst case: $points input points, $(final_point_count) points after the turns"
echo "   $(grep -c '<Placemark>' "$kml") placemarks, $lines coordinate lines, $conversions conversions"

# Microseconds from bash's own clock, so that no timing process is started
# inside the measured span.
times=()
for _ in $(seq "$runs"); do
  start=${EPOCHREALTIME/[.,]/}
  run_once
  end=${EPOCHREALTIME/[.,]/}
  times+=($((end - start)))
done
median_us=$(printf '%s\n' "${times[@]}" | sort -n | awk '{ v[NR] = $1 } END {
  print (NR % 2) ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2) }')
min_us=$(printf '%s\n' "${times[@]}" | sort -n | head -n 1)
max_us=$(printf '%s\n' "${times[@]}" | sort -n | tail -n 1)
echo "== Whole run, $runs runs: median $(awk -v t="$median_us" 'BEGIN { printf "%.1f", t / 1000 }') ms" \
  "(min $(awk -v t="$min_us" 'BEGIN { printf "%.1f", t / 1000 }')," \
  "max $(awk -v t="$max_us" 'BEGIN { printf "%.1f", t / 1000 }') ms; target under 40 ms)"

echo "== Coordinate text (Google Benchmark, same folder)"
csv=$("$bench_binary" --benchmark_format=csv --benchmark_min_time=0.2 2>/dev/null)
nanoseconds() { # benchmark name -> real time per iteration in ns
  printf '%s\n' "$csv" | awk -F, -v name="\"$1\"" '$1 == name {
    t = $3; u = $5; if (u == "us") t *= 1000; if (u == "ms") t *= 1000000; printf "%.0f", t }'
}
per_number=$(nanoseconds numberTextThroughScratchFile)
per_line=$(nanoseconds coordinateLineThroughScratchFile)
in_memory=$(nanoseconds fieldTextInMemory)
echo "   numberText through SCRATCH_PAD: $per_number ns per number (field text alone: $in_memory ns)"
echo "   coordinateLine:                 $per_line ns per line"
awk -v lines="$lines" -v per_line="$per_line" -v median="$median_us" 'BEGIN {
  spent = lines * per_line / 1000.0
  printf "== Scratch-file conversions: %.1f ms of the %.1f ms median run (%.0f%%)\n",
    spent / 1000, median / 1000, 100 * spent / median }'
