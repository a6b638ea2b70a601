#!/usr/bin/env bash
# Builds orvek and runs it on the bundled example input (the two sample
# files as PATH_INPUT.txt and TURN_INPUT.txt) in build/example-run/,
# answering the run-name prompt with Oxygen_12min_West.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup-packages.sh" cmake g++ make
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$root/build/release" --target orvek -j 2
run_dir="$root/build/example-run"
rm -rf "$run_dir"
mkdir -p "$run_dir"
cp "$root/example/PATH_INPUT.txt" "$root/example/TURN_INPUT.txt" "$run_dir/"
cd "$run_dir"
status=0
printf 'Oxygen_12min_West\n\n' | "$root/build/release/orvek" || status=$?
echo
echo "Exit status $status; the files of the run are in $run_dir:"
ls -l "$run_dir"
exit "$status"
