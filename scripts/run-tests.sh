#!/usr/bin/env bash
# Builds and runs every test: once in a normal build, once under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup-packages.sh" cmake g++ make libgtest-dev libxml2-utils gdal-bin
jobs=2
for variant in release sanitize; do
  build="$root/build/test-$variant"
  options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
  [ "$variant" = sanitize ] && options+=(-DORVEK_SANITIZE=ON)
  echo "== $variant build"
  cmake -S "$root" -B "$build" "${options[@]}" >/dev/null
  cmake --build "$build" -j "$jobs"
  echo "== $variant tests"
  (cd "$build" && ctest --output-on-failure -j "$jobs")
done
