#!/usr/bin/env bash
# Draws a report page (OrvekREPORT_<run name>.html) with headless Chromium:
# a PNG of the top of the page as a browser window 1280 pixels wide shows it
# (the verdict and the plan view), for the README, and the whole page
# printed to PDF on A4 landscape pages, as a browser's print prints it.
#
# Usage: scripts/render-report.sh [PAGE.html [PICTURE.png [PRINT.pdf]]]
#   PAGE.html    default: the page of the example run that
#                scripts/run-example.sh leaves in build/example-run/
#   PICTURE.png  default: PAGE.html with .png for .html
#   PRINT.pdf    default: PAGE.html with .pdf for .html
#
# Chromium runs with a fresh profile of its own, without any network
# access it could start on its own; the page needs none.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup-packages.sh" chromium poppler-utils
page=${1:-$root/build/example-run/OrvekREPORT_Oxygen_12min_West.html}
png=${2:-${page%.html}.png}
pdf=${3:-${page%.html}.pdf}
if [ ! -f "$page" ]; then
  echo "render-report.sh: no page at $page" >&2
  echo "  (run scripts/run-example.sh first, or name the HTML file)" >&2
  exit 2
fi
page=$(cd "$(dirname "$page")" && pwd)/$(basename "$page")
profile=$(mktemp -d "${TMPDIR:-/tmp}/orvek-chromium-XXXXXX")
trap 'rm -rf "$profile"' EXIT
chromium=(/usr/bin/chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run
  --disable-background-networking --disable-component-update --disable-sync --hide-scrollbars
  --user-data-dir="$profile")
timeout 180 "${chromium[@]}" --window-size=1280,1100 --screenshot="$png" "$page" 2>"$profile/log" ||
  { cat "$profile/log" >&2; exit 1; }
timeout 180 "${chromium[@]}" --no-pdf-header-footer --print-to-pdf="$pdf" "$page" 2>"$profile/log" ||
  { cat "$profile/log" >&2; exit 1; }
pages=$(pdfinfo "$pdf" | awk '/^Pages:/ {print $2}')
echo "Wrote $png and $pdf ($pages A4 pages)"
