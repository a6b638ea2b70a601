#!/usr/bin/env bash
# Draws a vertical profile picture (OrvekPROFILE_<run name>.svg) as a PNG at
# its own size, 1200 x 600, on a white ground, for the README or a report.
#
# Usage: scripts/render-profile.sh [PICTURE.svg [PICTURE.png]]
#   PICTURE.svg  default: the picture of the example run that
#                scripts/run-example.sh leaves in build/example-run/
#   PICTURE.png  default: PICTURE.svg with .png for .svg
#
# The picture is checked for well-formed XML first; either tool's complaint
# stops the script.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup-packages.sh" librsvg2-bin libxml2-utils
svg=${1:-$root/build/example-run/OrvekPROFILE_Oxygen_12min_West.svg}
png=${2:-${svg%.svg}.png}
if [ ! -f "$svg" ]; then
  echo "render-profile.sh: no picture at $svg" >&2
  echo "  (run scripts/run-example.sh first, or name the SVG file)" >&2
  exit 2
fi
xmllint --noout "$svg"
rsvg-convert --format=png --background-color=white --output="$png" "$svg"
echo "Wrote $png"
