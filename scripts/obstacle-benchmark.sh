#!/usr/bin/env bash
# Times reading, indexing and checking 500,000 point obstacles against the
# worst-case route of scripts/benchmark.sh (200 points after three turns,
# splay 24305 ft): the obstacles spread evenly over the route's areas and
# two degrees around them, written as a GeoPackage and as a shapefile
# (fields OBSTCL_NM and AMSL_HT, WGS 84).  Reports the seconds of each part
# and the peak resident memory of the whole process (/usr/bin/time -v).
# Targets: reading + index + the route's steps under 2 s, the process
# under 200 MB.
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
exit "$failed"
