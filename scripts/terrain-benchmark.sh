#!/usr/bin/env bash
# Times the terrain check on the worst-case route of scripts/benchmark.sh
# (200 points after three turns, splay 24305 ft) over a model of 1-arc-second
# cells given as nine 1 x 1 degree GeoTIFF tiles of synthetic hills.  Reports
# the cells checked per second and the peak resident memory of the check
# alone, and the whole-run time of orvek with and without --terrain.
# Targets: at least 20 million cells per second, peak memory under 150 MB.
#
# The same check over a corridor of 5 nm to each side (--corridor 5), and
# over the tiles declared ellipsoidal by their CRS (EPSG:4979, through a VRT
# of each tile), whose heights are taken to the EGM96 geoid: the same
# targets.
#
# Then models of small cells that cover a small part of the corridor, each
# timed as a whole run with --terrain and --profile: 1000 x 1000 cells of
# 1E-7 degree and a UTM model of 2000 x 2000 cells of 5 cm under the
# worst-case route, and 2000 x 2000 cells of 2.5E-7 degree under a straight
# route of 200 points 10,000 ft apart.  Targets: each under 5 s and 150 MB,
# the picture under 2 MB.
#
# Last, a model of 20000 x 20000 cells of 1E-7 degree inside the report
# page's map but outside every step's area, timed as a whole run with
# --terrain and --report: the relief reads it decimated, never at its full
# resolution.  Targets: under 5 s and 150 MB.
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
source "$root/scripts/terrain-benchmark-setup.sh" ORVEK_TERRAIN_BENCHMARK_DIR

# The worst-case inputs, as scripts/benchmark.sh makes them.
source "$root/scripts/worst-case-inputs.sh"

printf 'Worst_case\n\n' > console_input.txt
run_once() { "$build/orvek" "$@" < console_input.txt >/dev/null 2>&1; }

# The most input points whose turns stay within the 200 points of the table.
points=$(make_worst_case_inputs run_once)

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

# The check alone again: its cells per second and peak memory, one line.
check_line() {
  local label=$1
  shift
  /usr/bin/time -v "$@" 2> variant_time.txt > variant_check.txt
  awk -v label="$label" '/cells checked per run/ { cells = $NF }
    /cells per second/ { speed = $(NF - 1) }
    END { printf "   %-40s %s cells a run, best %s million cells/s", label ":", cells, speed }' \
    variant_check.txt
  awk '/Maximum resident set size/ { printf ", peak %.1f MB\n", $NF / 1024 }' variant_time.txt
}

echo "== Terrain check alone with --corridor 5 and over an ellipsoidal model ($runs runs each)"
ellipsoidal_tiles=()
for tile in "${tiles[@]}"; do
  gdal_translate -q -of VRT -a_srs EPSG:4979 "$tile" "${tile%.tif}_4979.vrt"
  ellipsoidal_tiles+=("${tile%.tif}_4979.vrt")
done
ORVEK_BENCHMARK_CORRIDOR_NM=5 check_line "corridor of 5 nm" "$bench" check "$runs" "${tiles[@]}"
check_line "ellipsoidal (EPSG:4979) to EGM96" "$bench" check "$runs" "${ellipsoidal_tiles[@]}"
ORVEK_BENCHMARK_CORRIDOR_NM=5 check_line "both" "$bench" check "$runs" "${ellipsoidal_tiles[@]}"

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
terrain_options=()
for tile in "${tiles[@]}"; do terrain_options+=(--terrain "$tile"); done
echo "   with --terrain:    $(median_run_ms "${terrain_options[@]}") ms"
/usr/bin/time -v "$build/orvek" "${terrain_options[@]}" < console_input.txt >/dev/null \
  2> run_time.txt || true
echo "   peak resident memory with --terrain: $(awk '/Maximum resident set size/ {
  printf "%.1f MB", $NF / 1024 }' run_time.txt)"

# A whole run with --terrain and --profile over one model: its time, peak
# memory, exit status and the size of the picture.
time_small_cells_run() {
  local label=$1 model=$2
  rm -f OrvekPROFILE_Small_cells.svg
  local status=0
  /usr/bin/time -v "$build/orvek" --terrain "$model" --profile --name Small_cells --no-wait \
    >/dev/null 2> small_time.txt || status=$?
  awk -v label="$label" -v status="$status" \
    -v svg="$(stat -c %s OrvekPROFILE_Small_cells.svg 2>/dev/null || echo 0)" '
    /Elapsed \(wall clock\) time/ { elapsed = $NF }
    /Maximum resident set size/ { rss = $NF / 1024 }
    END { printf "   %-44s %8s s, %6.1f MB peak, picture %.1f kB, exit status %d\n",
          label ":", elapsed, rss, svg / 1024, status }' small_time.txt
}

echo "== Small cells (whole runs with --terrain and --profile; targets: under 5 s and 150 MB)"
"$bench" small small_1e-7deg.tif EPSG:4326 1000 1000 1e-7
time_small_cells_run "1000 x 1000 cells of 1E-7 degree" small_1e-7deg.tif
"$bench" small small_utm_5cm.tif UTM 2000 2000 0.05
time_small_cells_run "UTM 2000 x 2000 cells of 5 cm" small_utm_5cm.tif

# A straight route of 200 points 10,000 ft apart, descending 100 ft a point,
# splay 24305 ft, no turns.
mkdir -p straight
(
  cd straight
  make_path_input 200
  awk 'NR < 44 { print; next }' PATH_INPUT.txt | sed \
    -e 's/^\( 09 .*=\).*/\1  90.\r/' -e 's/^\( 14 .*=\).*/\1  0.\r/' > path_head.txt
  awk 'BEGIN { for (k = 1; k <= 200; k++)
    printf "    %3d   %10.1f%10.1f%10.3f\r\n", k, (k - 1) * 10000.0, 30000 - (k - 1) * 100, (k - 1) * 0.3 }' \
    > path_points.txt
  cat path_head.txt path_points.txt > PATH_INPUT.txt
  make_turn_input
  sed -i 's/=             3\./=             0./' TURN_INPUT.txt
  "$bench" small small_2.5e-7deg.tif EPSG:4326 2000 2000 2.5e-7
  time_small_cells_run "200 points 10,000 ft apart, 2.5E-7 degree" small_2.5e-7deg.tif
)

echo "== A fine model beside the route (a whole run with --terrain and --report; targets: under 5 s and 150 MB)"
[ -f beside_1e-7deg.tif ] || "$bench" beside beside_1e-7deg.tif 20000 20000 1e-7
rm -f OrvekREPORT_Fine_model.html
status=0
/usr/bin/time -v "$build/orvek" --terrain beside_1e-7deg.tif --report --name Fine_model --no-wait \
  >/dev/null 2> fine_time.txt || status=$?
awk -v status="$status" -v page="$(stat -c %s OrvekREPORT_Fine_model.html 2>/dev/null || echo 0)" '
  /Elapsed \(wall clock\) time/ { elapsed = $NF }
  /Maximum resident set size/ { rss = $NF / 1024 }
  END { printf "   %-44s %8s s, %6.1f MB peak, page %.1f kB, exit status %d\n",
        "20000 x 20000 cells of 1E-7 degree:", elapsed, rss, page / 1024, status }' fine_time.txt
