#!/usr/bin/env bash
# Writes an invented elevation model around the example route as a GeoTIFF:
# WGS 84 longitude/latitude, cells of 0.005 degree (about 1,800 ft), heights
# in metres.  A low plain with a ridge and a peak under the route and a
# small hole of cells without data, so that a run of the example shows every verdict of
# the terrain check.  This is not real terrain.
#
# Usage: scripts/make-example-terrain.sh OUTPUT.tif
set -euo pipefail
output=${1:?usage: make-example-terrain.sh OUTPUT.tif}
work=$(mktemp -d "${TMPDIR:-/tmp}/orvek-example-terrain-XXXXXX")
trap 'rm -rf "$work"' EXIT

awk 'BEGIN {
  west = -79.0; south = -1.0; cell = 0.005; columns = 500; rows = 340; nodata = -32768;
  printf "ncols %d\nnrows %d\nxllcorner %.3f\nyllcorner %.3f\ncellsize %.3f\nNODATA_value %d\n",
         columns, rows, west, south, cell, nodata;
  for (r = 0; r < rows; ++r) {
    lat = south + (rows - r - 0.5) * cell;
    line = "";
    for (c = 0; c < columns; ++c) {
      lon = west + (c + 0.5) * cell;
      # A plain at 400 m, a ridge of 3,000 m running north-south near
      # 78.35 W, and a peak of 4,500 m under the long leg after the first
      # turn.
      h = 400;
      d = (lon + 78.35) / 0.06; h += 3000 * exp(-d * d) * (1 + 0.15 * sin(lat * 40));
      dx = (lon + 78.07) / 0.05; dy = (lat + 0.12) / 0.05; h += 4500 * exp(-dx * dx - dy * dy);
      v = int(h + 0.5);
      # A hole without data under the last leg: cells the survey left out.
      if (lat > -0.40 && lat < -0.36 && lon > -77.99 && lon < -77.93) v = nodata;
      line = line (c ? " " : "") v;
    }
    print line;
  }
}' > "$work/terrain.asc"
gdal_translate -q -of GTiff -a_srs EPSG:4326 -ot Int16 "$work/terrain.asc" "$output"
