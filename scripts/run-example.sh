#!/usr/bin/env bash
# Builds orvek and runs it on the bundled example input (the two sample
# files as PATH_INPUT.txt and TURN_INPUT.txt) in build/example-run/, with the
# run name Oxygen_12min_West.  The run also checks the route against an
# invented elevation model made around it (example-terrain.tif: not real
# terrain), draws the vertical profile and writes the report page, so that
# every output is there to look at.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup-packages.sh" cmake g++ make libgdal-dev gdal-bin nettle-dev pkg-config \
  libgeographiclib-dev libgtest-dev proj-data lld
# Configured as the Release stage of scripts/run-tests.sh configures it
# (the tests too, though only the program is built here), so that
# `scripts/run-tests.sh --quick` goes on from this build.
# shellcheck source=release-options.sh
source "$root/scripts/release-options.sh"
cmake -S "$root" -B "$root/build/release" "${ORVEK_RELEASE_OPTIONS[@]}" >/dev/null
cmake --build "$root/build/release" --target orvek orvek-terrain -j 2
run_dir="$root/build/example-run"
rm -rf "$run_dir"
mkdir -p "$run_dir"
cp "$root/example/PATH_INPUT.txt" "$root/example/TURN_INPUT.txt" "$run_dir/"
"$root/scripts/make-example-terrain.sh" "$run_dir/example-terrain.tif"
cd "$run_dir"
status=0
printf 'Oxygen_12min_West\n\n' |
  "$root/build/release/orvek" --terrain example-terrain.tif --profile --report --oxygen "$root/example/OXYGEN_12MIN.txt" || status=$?
echo
echo "Exit status $status (3: a requirement failed: the invented terrain comes within the"
echo "clearance on one step and leaves another without data, as it is made to show);"
echo "the files of the run are in"
echo "$run_dir:"
ls -l "$run_dir"
echo
echo "Open $run_dir/OrvekREPORT_Oxygen_12min_West.html in a web browser for the report page."
case "$status" in 0|3) exit 0 ;; *) exit "$status" ;; esac
