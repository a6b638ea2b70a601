#!/usr/bin/env bash
# Times a batch of 200 routes over a mosaic of nine 1-arc-second tiles
# three ways, one after the other in each round: 200 single runs of orvek
# (one process each, as a loop in a script would start them), orvek --batch
# -j 1 and orvek --batch -j 2.  Reports the median of each, the ratios, and
# the peak resident memory of the batch with two workers.
# Targets: -j 1 at most 0.25 of the single runs, -j 2 at most 0.6 of -j 1,
# peak memory under 300 MB.
#
# The routes are escape routes of about 30 nm: the sample profile and turns
# at 0.3 of their track distances and radii, splay 12,000 ft, each from its
# own start in the middle tile on its own bearing, so that the corridors
# fall on every tile.
#
# Usage: scripts/batch-benchmark.sh [ROUNDS]   (default 3)
# With ORVEK_BATCH_BENCHMARK_DIR set, the routes and tiles are kept in that
# folder and tiles already there are used again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-3}
source "$root/scripts/terrain-benchmark-setup.sh" ORVEK_BATCH_BENCHMARK_DIR

# Nine tiles of 3600 x 3600 cells from 79 W to 76 W and 2 S to 1 N.
echo "== Nine tiles of 1 arc-second (3600 x 3600 Float32 cells each)"
tiles=()
for north in 1 0 -1; do
  for west in -79 -78 -77; do
    tile="tile_${north}_${west}.tif"
    tiles+=("$PWD/$tile")
    [ -f "$tile" ] && continue
    "$bench" tile "$tile" "$west" "$north" 3600 TILED=YES BLOCKXSIZE=256 BLOCKYSIZE=256 &
    if [ $(( $(jobs -r | wc -l) )) -ge 2 ]; then wait -n; fi
  done
done
wait
terrain_options=()
for tile in "${tiles[@]}"; do terrain_options+=(--terrain "$tile"); done

# 200 route folders from the sample inputs (written by a run of orvek).
echo "== 200 routes"
rm -rf routes samples
mkdir -p routes samples
(cd samples && "$build/orvek" --name x --no-wait >/dev/null 2>&1 || true)
for k in $(seq 0 199); do
  folder=$(printf 'routes/route_%03d' "$k")
  mkdir -p "$folder"
  awk -v k="$k" '
    function value(v) { return sprintf("%15s", v) }
    BEGIN { srand(20261217 + k); lat = -0.9 + 0.8 * rand(); lon = -77.9 + 0.8 * rand();
            bearing = 360 * rand() }
    NR == 7  { print substr($0, 1, 55) value(sprintf("%.6f", lat)) "\r"; next }
    NR == 8  { print substr($0, 1, 55) value(sprintf("%.6f", lon)) "\r"; next }
    NR == 9  { print substr($0, 1, 55) value(sprintf("%.2f", bearing)) "\r"; next }
    NR == 19 { print substr($0, 1, 55) value("12000.") "\r"; next }
    NR >= 44 && NR <= 49 {
      printf "%s%10.1f%s\r\n", substr($0, 1, 10), 0.3 * substr($0, 11, 10), substr($0, 21, 20); next }
    { print }' samples/Sample_PATH_INPUT.txt > "$folder/PATH_INPUT.txt"
  awk '
    NR == 9 || NR == 10 || NR == 16 || NR == 17 {
      printf "%s%15.1f\r\n", substr($0, 1, 55), 0.3 * substr($0, 56, 15); next }
    { print }' samples/Sample_TURN_INPUT.txt > "$folder/TURN_INPUT.txt"
done

single_runs() {
  for folder in routes/route_*; do
    "$build/orvek" --dir "$folder" --name "${folder#routes/}" --no-wait "${terrain_options[@]}" \
      >/dev/null 2>&1 || true
  done
}
batch_run() { "$build/orvek" --batch routes -j "$1" "${terrain_options[@]}" >/dev/null 2>&1 || true; }

# Seconds with three decimals of a command, from bash's own clock.  The
# files the runs before it wrote are flushed to disk first, outside the
# time, so that no run pays for the write-back of another.
seconds_of() {
  local start end
  sync
  start=${EPOCHREALTIME/[.,]/}
  "$@"
  end=${EPOCHREALTIME/[.,]/}
  awk -v t=$((end - start)) 'BEGIN { printf "%.3f", t / 1e6 }'
}
median() { sort -n | awk '{ v[NR] = $1 } END {
  printf "%.3f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "== $rounds rounds: 200 single runs, --batch -j 1, --batch -j 2, one after the other"
singles=() one=() two=()
for round in $(seq "$rounds"); do
  singles+=("$(seconds_of single_runs)")
  one+=("$(seconds_of batch_run 1)")
  two+=("$(seconds_of batch_run 2)")
  echo "   round $round: ${singles[-1]} s, ${one[-1]} s, ${two[-1]} s"
done
single_median=$(printf '%s\n' "${singles[@]}" | median)
one_median=$(printf '%s\n' "${one[@]}" | median)
two_median=$(printf '%s\n' "${two[@]}" | median)
echo "   median: 200 single runs $single_median s, -j 1 $one_median s, -j 2 $two_median s"
awk -v s="$single_median" -v a="$one_median" -v b="$two_median" 'BEGIN {
  printf "   -j 1 / single runs = %.3f (target at most 0.25)\n", a / s;
  printf "   -j 2 / -j 1        = %.3f (target at most 0.6)\n", b / a }'
/usr/bin/time -v "$build/orvek" --batch routes -j 2 "${terrain_options[@]}" >/dev/null \
  2> batch_time.txt || true
echo "   peak resident memory of --batch -j 2: $(awk '/Maximum resident set size/ {
  printf "%.1f MB", $NF / 1024 }' batch_time.txt) (target under 300 MB)"
grep -c ',0,' routes/OrvekBATCH.csv | xargs -I{} echo "   routes with exit status 0: {} of 200"
