#!/usr/bin/env bash
# Times reading, indexing and checking 500,000 point obstacles against the
# worst-case route of scripts/benchmark.sh (200 points after three turns,
# splay 24305 ft): the obstacles spread evenly over the route's areas and
# two degrees around them, written as a GeoPackage and as a shapefile
# (fields OBSTCL_NM and AMSL_HT, WGS 84).  Reports the seconds of each part
# and the peak resident memory of the whole process (/usr/bin/time -v).
# Targets: reading + index + the route's steps under 2 s, the process
# under 200 MB.
# Then whole runs of orvek-terrain on that route with --terrain (a model of
# 30-arc-second cells over the obstacles' extent), without and with
# --obstacles for each file: the seconds the obstacles add (median of
# three runs each) and the run's peak resident memory.  Targets: under 2 s
# added, the run under 200 MB.
#
# Usage: scripts/obstacle-benchmark.sh [COUNT]
#   COUNT  obstacles to generate (default 500000)
# With ORVEK_OBSTACLE_BENCHMARK_DIR set, the inputs and obstacle files are
# kept in that folder and files already there are used again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
count=${1:-500000}
build="$root/build/obstacle-benchmark"

"$root/scripts/setup-packages.sh" cmake g++ libgdal-dev gdal-bin time nettle-dev pkg-config \
  libgeographiclib-dev proj-data >/dev/null

echo "== Release build in $build"
cmake -S "$root" -B "$build" --no-warn-unused-cli -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DORVEK_OBSTACLE_BENCHMARK=ON >/dev/null
cmake --build "$build" --target orvek obstacle_benchmark -j 2 >/dev/null
bench="$build/obstacle_benchmark"

if [ -n "${ORVEK_OBSTACLE_BENCHMARK_DIR:-}" ]; then
  work=$ORVEK_OBSTACLE_BENCHMARK_DIR
  mkdir -p "$work"
else
  work=$(mktemp -d "${TMPDIR:-/tmp}/orvek-benchmark-XXXXXX")
  trap 'rm -rf "$work"' EXIT
fi
cd "$work"

# The worst-case inputs, as scripts/benchmark.sh makes them.
source "$root/scripts/worst-case-inputs.sh"
printf 'Worst_case\n\n' > console_input.txt
run_once() { "$build/orvek" "$@" < console_input.txt >/dev/null 2>&1; }
points=$(make_worst_case_inputs run_once)
echo "== Worst case: $points input points"

gpkg="obstacles_${count}.gpkg"
shp="obstacles_${count}.shp"
if [ ! -f "$gpkg" ] || [ ! -f "$shp" ]; then
  rm -f "$gpkg" "obstacles_${count}".{shp,shx,dbf,prj,cpg}
  echo "== Generating $count obstacles as $gpkg and $shp"
  "$bench" generate "$count" "$gpkg" "$shp" | sed 's/^/   /'
fi
echo "   on disk: $(du -h "$gpkg" | cut -f1) GeoPackage," \
  "$(du -ch "obstacles_${count}".{shp,shx,dbf} | tail -n 1 | cut -f1) shapefile"

failed=0
for file in "$gpkg" "$shp"; do
  echo "== $file: read, index, the route's steps"
  "$bench" check "$file" >/dev/null  # once to warm the page cache
  /usr/bin/time -v "$bench" check "$file" 2> time.txt | sed 's/^/   /'
  read -r seconds rss < <(awk '
    /Elapsed \(wall clock\)/ { n = split($NF, t, ":"); s = 0
      for (i = 1; i <= n; i++) s = s * 60 + t[i] }
    /Maximum resident set size/ { rss = $NF / 1024 }
    END { printf "%.2f %.1f\n", s, rss }' time.txt)
  echo "   whole process: $seconds s, peak resident memory $rss MB (/usr/bin/time)"
  awk -v s="$seconds" -v m="$rss" 'BEGIN { exit !(s < 2.0 && m < 200.0) }' \
    || { echo "   ABOVE the targets (2 s, 200 MB)"; failed=1; }
done
# The median of three whole runs' wall-clock seconds, and the peak resident
# memory of the last, in MB: "seconds megabytes".
whole_run() {
  local times=() start end
  for _ in 1 2 3; do
    start=$(date +%s.%N)
    /usr/bin/time -v "$build/orvek-terrain" --name Worst_case --no-wait "$@" \
      >/dev/null 2> run_time.txt < /dev/null || true
    end=$(date +%s.%N)
    times+=("$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')")
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n 2p | tr '\n' ' '
  awk '/Maximum resident set size/ { printf "%.1f\n", $NF / 1024 }' run_time.txt
}

model="model_${count}.tif"
if [ ! -f "$model" ]; then
  read -r west south east north < <(ogrinfo -so -al "$gpkg" | sed -n \
    's/^Extent: (\([-0-9.e]*\), \([-0-9.e]*\)) - (\([-0-9.e]*\), \([-0-9.e]*\)).*/\1 \2 \3 \4/p')
  columns=$(awk -v w="$west" -v e="$east" 'BEGIN { printf "%d", (e - w) * 120 + 1 }')
  rows=$(awk -v s="$south" -v n="$north" 'BEGIN { printf "%d", (n - s) * 120 + 1 }')
  gdal_create -q -of GTiff -outsize "$columns" "$rows" -bands 1 -ot Int16 -burn 100 \
    -a_srs EPSG:4326 -a_ullr "$west" "$north" "$east" "$south" "$model"
fi
echo "== Whole runs of orvek-terrain with --terrain $model ($(gdalinfo "$model" | sed -n 's/^Size is //p') cells)"
read -r base_seconds base_rss < <(whole_run --terrain "$model")
echo "   --terrain alone: $base_seconds s, peak resident memory $base_rss MB"
for file in "$gpkg" "$shp"; do
  read -r seconds rss < <(whole_run --terrain "$model" --obstacles "$file")
  added=$(awk -v a="$seconds" -v b="$base_seconds" 'BEGIN { printf "%.2f", a - b }')
  echo "   with --obstacles $file: $seconds s ($added s added), peak resident memory $rss MB"
  awk -v s="$added" -v m="$rss" 'BEGIN { exit !(s < 2.0 && m < 200.0) }' \
    || { echo "   ABOVE the targets (2 s added, 200 MB)"; failed=1; }
done
exit "$failed"
