// A step's corridor area on the model: the polygons of the step's corridor
// pieces placed together as one area, and the cells they touch joined row
// by row, so that a cell under two pieces counts once.
#include <algorithm>

#include "plane/convex_hull.h"
#include "terrain/step_scan.h"

namespace orvek::terrain_scan {

// The step's corridor, drawn into the result and placed on the model; false
// when it cannot be laid (near a pole) or placed, and the step has no data.
bool StepScan::placeCorridor(const TerrainRoute& route, const TerrainRoutePoint& from,
                             const TerrainRoutePoint& to, TerrainStepResult& result) {
  const std::optional<std::vector<CorridorPiece>> pieces =
      corridorStepPieces({from.latDeg, from.lonDeg}, {to.latDeg, to.lonDeg},
                         route.corridorWidthNm, route.corridorEarth);
  if (!pieces || pieces->empty()) {
    result.area = areaOutline(areaCorners(from, to, false), fromFeet_, toFeet_, requiredFeet_);
    return false;
  }
  result.area = corridorOutline(*pieces, fromFeet_, toFeet_, requiredFeet_);
  std::vector<StepCorner> corners;
  for (const CorridorPiece& piece : *pieces) {
    for (const CorridorCorner& corner : piece.polygon) {
      corners.push_back({corner.latDeg, corner.lonDeg, 0});
    }
  }
  if (corners.empty() || !placeArea(corners)) return false;
  // Each piece is the convex hull of its corners as placed on the model.
  pieces_.clear();
  std::size_t start = 0;
  for (const CorridorPiece& piece : *pieces) {
    const auto first = pixels_.begin() + static_cast<std::ptrdiff_t>(start);
    std::vector<PixelPoint> hull = convexHullOf(
        std::vector<PixelPoint>(first, first + static_cast<std::ptrdiff_t>(piece.polygon.size())),
        [](const PixelPoint& pixel) { return PlanePoint{pixel.column, pixel.row}; });
    if (!hull.empty()) pieces_.push_back(std::move(hull));
    start += piece.polygon.size();
  }
  return true;
}

// The cells of a row that the pieces touch, as runs of columns in
// increasing order, touching or overlapping runs joined.
void StepScan::corridorRowRanges(std::int64_t row, std::vector<ColumnInterval>& ranges) const {
  ranges.clear();
  const double top = static_cast<double>(row) - CELL_TOUCH_TOLERANCE;
  const double bottom = static_cast<double>(row) + 1.0 + CELL_TOUCH_TOLERANCE;
  for (const std::vector<PixelPoint>& piece : pieces_) {
    const RowSpan span = convexPolygonSpanInRow(piece, top, bottom);
    if (span.any()) ranges.push_back({firstTouchedCell(span.low), lastTouchedCell(span.high)});
  }
  if (ranges.size() < 2) return;
  std::sort(ranges.begin(), ranges.end(),
            [](const ColumnInterval& a, const ColumnInterval& b) { return a.first < b.first; });
  std::size_t joined = 0;
  for (std::size_t i = 1; i < ranges.size(); ++i) {
    if (ranges[i].first <= ranges[joined].last + 1) {
      ranges[joined].last = std::max(ranges[joined].last, ranges[i].last);
    } else {
      ranges[++joined] = ranges[i];
    }
  }
  ranges.resize(joined + 1);
}

// Rows above or below the model under a corridor of several pieces: row by
// row, each row's joined runs counted without data and their stations
// marked.
void StepScan::countCorridorRowsOutsideModel(std::int64_t firstRow, std::int64_t lastRow) {
  for (std::int64_t row = firstRow; row <= lastRow; ++row) {
    corridorRowRanges(row, buffers_.ranges);
    for (const ColumnInterval& range : buffers_.ranges) {
      cells_ += range.last - range.first + 1;
      markNoData(row, range.first, range.last - range.first + 1);
    }
  }
}

}  // namespace orvek::terrain_scan
