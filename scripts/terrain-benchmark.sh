#!/usr/bin/env bash
# Times the terrain check on the worst-case route of scripts/benchmark.sh
# (200 points after three turns, splay 24305 ft) over a model of 1-arc-second
# cells given as nine 1 x 1 degree GeoTIFF tiles of synthetic hills.  Reports
# the cells checked per second and the peak resident memory of the check
# alone, and the whole-run time of orvek with and without --terrain once the
# program takes that option.  Targets: at least 20 million cells per second,
# peak memory under 150 MB.
#
# Usage: scripts/terrain-benchmark.sh [RUNS] [COMPRESS]
#   RUNS      check runs and whole runs to time (default 5)
#   COMPRESS  GeoTIFF compression of the tiles: NONE (default), DEFLATE, LZW
# With ORVEK_TERRAIN_BENCHMARK_DIR set, the inputs and tiles are kept in that
# folder and tiles already there are used again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
compress=${2:-NONE}
build="$root/build/terrain-benchmark"

"$root/scripts/setup-packages.sh" cmake g++ libgdal-dev gdal-bin time >/dev/null

echo "== Release build in $build"
cmake -S "$root" -B "$build" --no-warn-unused-cli -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  >/dev/null
cmake --build "$build" --target orvek orvek_driver -j 2 >/dev/null
bench="$build/terrain_benchmark"
# The benchmark binary links the program's libraries like orvek does.
c++ -O2 -std=c++20 -ffp-contract=off -I "$root/src" $(gdal-config --cflags) \
  "$root/tests/terrain/benchmark/terrain_benchmark.cpp" \
  -Wl,--start-group "$build"/liborvek_*.a -Wl,--end-group $(gdal-config --libs) -o "$bench"

if [ -n "${ORVEK_TERRAIN_BENCHMARK_DIR:-}" ]; then
  work=$ORVEK_TERRAIN_BENCHMARK_DIR
  mkdir -p "$work"
else
  work=$(mktemp -d "${TMPDIR:-/tmp}/orvek-terrain-benchmark-XXXXXX")
  trap 'rm -rf "$work"' EXIT
fi
cd "$work"

# The worst-case inputs, as scripts/benchmark.sh makes them.
# PATH_INPUT.txt with N track points: a staircase descent from 29000 ft in
# which level parts and descents alternate point by point; splay on, wind
# 25 kt.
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
run_once() { "$build/orvek" "$@" < console_input.txt >/dev/null 2>&1; }

# The most input points whose turns stay within the 200 points of the table.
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

read -r south west north east final_points < <("$bench" extent)
echo "== Worst case: $points input points, $final_points points after the turns"
echo "   area of the steps: latitude $south to $north, longitude $west to $east"

# Nine tiles of 3600 x 3600 cells, three by three around the middle of the
# route's area.
mid_lat=$(awk -v a="$south" -v b="$north" 'BEGIN { printf "%d", int((a + b) / 2 + 1000) - 1000 }')
mid_lon=$(awk -v a="$west" -v b="$east" 'BEGIN { printf "%d", int((a + b) / 2 + 1000) - 1000 }')
awk -v s="$south" -v n="$north" -v w="$west" -v e="$east" -v la="$mid_lat" -v lo="$mid_lon" \
  'BEGIN { if (s < la - 1 || n > la + 2 || w < lo - 1 || e > lo + 2) exit 1 }' \
  || echo "   warning: the route's area reaches beyond the nine tiles (NO DATA steps)"
tile_options=(TILED=YES BLOCKXSIZE=256 BLOCKYSIZE=256 "COMPRESS=$compress")
tiles=()
echo "== Nine tiles of 1 arc-second (3600 x 3600 Float32 cells each, ${tile_options[*]})"
tile_start=${EPOCHREALTIME/[.,]/}
for dlat in -1 0 1; do
  for dlon in -1 0 1; do
    tile_west=$((mid_lon + dlon))
    tile_north=$((mid_lat + dlat + 1))
    tile="tile_${tile_north}_${tile_west}_${compress}.tif"
    tiles+=("$tile")
    [ -f "$tile" ] && continue
    "$bench" tile "$tile" "$tile_west" "$tile_north" 3600 "${tile_options[@]}" &
    if [ $(( ${#tiles[@]} % 2 )) -eq 0 ]; then wait; fi
  done
done
wait
tile_end=${EPOCHREALTIME/[.,]/}
echo "   ready in $(( (tile_end - tile_start) / 1000000 )) s (tiles already there are used again)," \
  "$(du -ch "${tiles[@]}" | tail -n 1 | cut -f1) on disk"

echo "== Terrain check alone ($runs runs, the nine tiles as one mosaic)"
/usr/bin/time -v "$bench" check "$runs" "${tiles[@]}" 2> check_time.txt | sed 's/^/   /'
echo "   peak resident memory (/usr/bin/time): $(awk '/Maximum resident set size/ {
  printf "%.1f MB", $NF / 1024 }' check_time.txt)"

# Median whole-run time in ms over RUNS runs, from bash's own clock.
median_run_ms() {
  local times=() start end
  for _ in $(seq "$runs"); do
    start=${EPOCHREALTIME/[.,]/}
    run_once "$@"
    end=${EPOCHREALTIME/[.,]/}
    times+=($((end - start)))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{ v[NR] = $1 } END {
    printf "%.1f", ((NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) / 1000 }'
}

echo "== Whole run of orvek ($runs runs, median)"
echo "   without --terrain: $(median_run_ms) ms"
# A program that takes --terrain opens the model before it writes anything,
# so a missing model leaves the folder without sample files.
probe=$(mktemp -d "${TMPDIR:-/tmp}/orvek-terrain-probe-XXXXXX")
(cd "$probe" && "$build/orvek" --terrain "$probe/missing.tif" < /dev/null >/dev/null 2>&1) || true
probe_wrote=no
[ -e "$probe/Sample_PATH_INPUT.txt" ] && probe_wrote=yes
rm -rf "$probe"
if [ "$probe_wrote" = yes ]; then
  echo "   with --terrain: not measured, this orvek does not take the option yet"
else
  terrain_options=()
  for tile in "${tiles[@]}"; do terrain_options+=(--terrain "$tile"); done
  echo "   with --terrain:    $(median_run_ms "${terrain_options[@]}") ms"
  /usr/bin/time -v "$build/orvek" "${terrain_options[@]}" < console_input.txt >/dev/null \
    2> run_time.txt || true
  echo "   peak resident memory with --terrain: $(awk '/Maximum resident set size/ {
    printf "%.1f MB", $NF / 1024 }' run_time.txt)"
fi
