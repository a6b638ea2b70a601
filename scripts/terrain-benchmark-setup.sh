# The set-up the terrain benchmarks share, sourced by them with `root` set:
# the packages, the Release build of the programs and of the helper that
# makes models (in $build, with $bench the helper), and the working folder
# $work: the folder named by the variable given as $1 (kept), or a new
# temporary one removed at the end.
build="$root/build/terrain-benchmark"

"$root/scripts/setup-packages.sh" cmake g++ libgdal-dev gdal-bin time nettle-dev pkg-config \
  libgeographiclib-dev proj-data >/dev/null

echo "== Release build in $build"
cmake -S "$root" -B "$build" --no-warn-unused-cli -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DORVEK_TERRAIN_BENCHMARK=ON >/dev/null
cmake --build "$build" --target orvek orvek-terrain terrain_benchmark -j 2 >/dev/null
bench="$build/terrain_benchmark"

if [ -n "${!1:-}" ]; then
  work=${!1}
  mkdir -p "$work"
else
  work=$(mktemp -d "${TMPDIR:-/tmp}/orvek-benchmark-XXXXXX")
  trap 'rm -rf "$work"' EXIT
fi
cd "$work"
