#!/usr/bin/env bash
# Builds and runs every test: once in the Release configuration that
# scripts/run-example.sh ships, once under AddressSanitizer and
# UndefinedBehaviorSanitizer; then the tests of the batch, whose routes run
# on threads of one process, once more under ThreadSanitizer.  Every build
# treats warnings as errors.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup-packages.sh" cmake g++ make libgtest-dev libxml2-utils gdal-bin libgdal-dev \
  librsvg2-bin nettle-dev pkg-config libgeographiclib-dev chromium python3-html5lib \
  poppler-utils
jobs=2
for variant in release sanitize; do
  build="$root/build/test-$variant"
  options=(-DORVEK_WERROR=ON)
  if [ "$variant" = sanitize ]; then
    options+=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVEK_SANITIZE=ON)
  else
    options+=(-DCMAKE_BUILD_TYPE=Release)
  fi
  echo "== $variant build"
  cmake -S "$root" -B "$build" "${options[@]}" >/dev/null
  cmake --build "$build" -j "$jobs"
  echo "== $variant tests"
  (cd "$build" && ctest --output-on-failure -j "$jobs")
done

# The thread checker watches the programs the batch tests start; GDAL's own
# lock order, which it cannot follow, is suppressed (see the file).
build="$root/build/test-tsan"
echo "== thread-checker build (the batch)"
cmake -S "$root" -B "$build" -DORVEK_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVEK_TSAN=ON \
  >/dev/null
cmake --build "$build" -j "$jobs" --target orvek orvek-terrain test_driver
echo "== thread-checker tests (the batch)"
(cd "$build" && TSAN_OPTIONS="suppressions=$root/tests/tsan-suppressions.txt" \
  ctest --output-on-failure -R '^driver\.Batch')
