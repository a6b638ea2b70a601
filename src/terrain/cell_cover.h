// The cells of a model grid that a step's area covers, worked out in the
// model's pixel coordinates (column, row; cell (c, r) is the unit square
// from (c, r) to (c + 1, r + 1)).  The area is the convex hull of a few
// points; a point or a segment is an area too.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace orvek {

// A cell touches the area when their closed squares meet; the tolerance, in
// cells, keeps a corner that lies on a cell edge in exact arithmetic from
// being lost to the rounding of the coordinate transformations.
inline constexpr double CELL_TOUCH_TOLERANCE = 1e-9;

struct PixelPoint {
  double column = 0.0;
  double row = 0.0;
};

// The columns an area reaches across a band of rows; empty when low > high.
struct RowSpan {
  double low = std::numeric_limits<double>::infinity();
  double high = -std::numeric_limits<double>::infinity();
  bool any() const { return low <= high; }
};

// The columns that the convex hull of the points reaches between the row
// edges top and bottom.
RowSpan hullSpanInRow(const std::vector<PixelPoint>& points, double top, double bottom);

// The same for a convex polygon given by its corners in order around it
// (either way round): its edges only, so that a polygon of many corners
// costs as many steps, not their square.
RowSpan convexPolygonSpanInRow(const std::vector<PixelPoint>& polygon, double top, double bottom);

// First and last cell index whose closed unit square meets [low, high],
// within the touch tolerance.
std::int64_t firstTouchedCell(double low);
std::int64_t lastTouchedCell(double high);

// The cells of row `row` that the hull of the points touches: first..last,
// or none (false).
bool touchedCellsOfRow(const std::vector<PixelPoint>& points, std::int64_t row,
                       std::int64_t& first, std::int64_t& last);

// How many cells of rows firstRow..lastRow the hull of the points touches,
// the same count as touchedCellsOfRow row by row, but in a time that does
// not grow with the number of rows: the long stretches of rows between the
// rows of the points are summed in closed form.  The points must lie within
// about 1e12 cells of the origin, and the count must fit in 63 bits.
std::int64_t touchedCellCount(const std::vector<PixelPoint>& points, std::int64_t firstRow,
                              std::int64_t lastRow);

// The lowest and highest of value(column, row) over the part of the hull of
// the points between the row coordinates top and bottom, for a value that
// is affine in column and row (its extremes lie at the corners of that
// part); false when the hull does not reach between them.
bool valueRangeBetweenRows(const std::vector<PixelPoint>& points, double top, double bottom,
                           const std::function<double(double, double)>& value, double& lowest,
                           double& highest);

// Sum over i = 0 .. n - 1 of floor(start + i x step), with start and step
// taken to the nearest multiple of 2^-60 and summed exactly.
__int128 sumOfFloors(double start, double step, std::int64_t n);

}  // namespace orvek
