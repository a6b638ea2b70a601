#include "terrain/cell_cover.h"

#include <algorithm>
#include <cmath>

namespace orvek {

namespace {

using Int128 = __int128;
using UInt128 = unsigned __int128;

// Stretches of rows shorter than this are counted row by row.
constexpr std::int64_t MIN_SUMMED_ROWS = 64;
// start and step of sumOfFloors in units of 2^-60.
constexpr double FLOOR_SUM_SCALE = 1152921504606846976.0;  // 2^60

Int128 floorDivide(Int128 a, Int128 b) {
  Int128 quotient = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --quotient;
  return quotient;
}

// Sum over i = 0 .. n - 1 of floor((a i + b) / m), all of n, m, a, b at
// least 0 and m above 0: the classic reduction that swaps the roles of a
// and m until nothing is left.
UInt128 floorSumOfNonNegatives(UInt128 n, UInt128 m, UInt128 a, UInt128 b) {
  UInt128 sum = 0;
  while (true) {
    if (a >= m) {
      sum += (n * (n - 1) / 2) * (a / m);
      a %= m;
    }
    if (b >= m) {
      sum += n * (b / m);
      b %= m;
    }
    const UInt128 highest = a * n + b;
    if (highest < m) break;
    n = highest / m;
    b = highest % m;
    std::swap(m, a);
  }
  return sum;
}

// The row segments of the points: every pair, with its slope in columns per
// row (none for a pair on one row).
struct Segment {
  PixelPoint from, to;
  double slope = 0.0;
  double columnAt(double row) const { return from.column + (row - from.row) * slope; }
};

// The hull's left and right edges across the open stretch of rows between
// two neighbouring point rows: the segments of least and greatest column at
// its middle.  False when no segment crosses it.
bool edgesAcross(const std::vector<PixelPoint>& points, double above, double below,
                 Segment& left, Segment& right) {
  const double middle = (above + below) / 2.0;
  bool found = false;
  for (std::size_t i = 0; i < points.size(); ++i) {
    for (std::size_t j = i + 1; j < points.size(); ++j) {
      const PixelPoint& p = points[i];
      const PixelPoint& q = points[j];
      if (std::min(p.row, q.row) > above || std::max(p.row, q.row) < below) continue;
      Segment segment{p, q, (q.column - p.column) / (q.row - p.row)};
      const double column = segment.columnAt(middle);
      if (!found || column < left.columnAt(middle)) left = segment;
      if (!found || column > right.columnAt(middle)) right = segment;
      found = true;
    }
  }
  return found;
}

// The cells of rows first..first + n - 1 when all of them lie strictly
// between the rows of two neighbouring points: there the least column of a
// row's band is the left edge's at one of the band's edges, the greatest
// the right edge's, each a linear function of the row.
Int128 cellsOfStretch(const Segment& left, const Segment& right, std::int64_t first,
                      std::int64_t n) {
  const double top = static_cast<double>(first) - CELL_TOUCH_TOLERANCE;
  const double bottom = static_cast<double>(first) + 1.0 + CELL_TOUCH_TOLERANCE;
  const double low = left.columnAt(left.slope >= 0.0 ? top : bottom);
  const double high = right.columnAt(right.slope >= 0.0 ? bottom : top);
  // cells of a row = floor(high + tolerance) - (ceil(low - tolerance) - 1) + 1
  //                = floor(high + tolerance) + floor(tolerance - low) + 2
  return sumOfFloors(high + CELL_TOUCH_TOLERANCE, right.slope, n) +
         sumOfFloors(CELL_TOUCH_TOLERANCE - low, -left.slope, n) + Int128{2} * n;
}

// Widens the span by what the segment from p to q reaches between the row
// edges top and bottom.
void addSegmentInRow(const PixelPoint& p, const PixelPoint& q, double top, double bottom,
                     RowSpan& span) {
  const double upper = std::max(std::min(p.row, q.row), top);
  const double lower = std::min(std::max(p.row, q.row), bottom);
  if (upper > lower) return;
  double a = p.column;
  double b = q.column;
  if (p.row != q.row) {
    const double slope = (q.column - p.column) / (q.row - p.row);
    a = p.column + (upper - p.row) * slope;
    b = p.column + (lower - p.row) * slope;
  }
  span.low = std::min({span.low, a, b});
  span.high = std::max({span.high, a, b});
}

}  // namespace

RowSpan convexPolygonSpanInRow(const std::vector<PixelPoint>& polygon, double top,
                               double bottom) {
  // The polygon's part between the row edges is convex; its corners are the
  // polygon's corners between them and the crossings of its edges with
  // them, all ends of the edges clipped to the band.
  RowSpan span;
  const std::size_t n = polygon.size();
  for (std::size_t i = 0; i < n; ++i) {
    addSegmentInRow(polygon[i], polygon[(i + 1) % n], top, bottom, span);
  }
  return span;
}

RowSpan hullSpanInRow(const std::vector<PixelPoint>& points, double top, double bottom) {
  // The hull's edges are among the segments between any two of its points,
  // and every such segment lies inside the hull, so the extremes over all
  // segments clipped to the band are those of the hull; a hull that is a
  // segment or a point needs no special case.
  RowSpan span;
  for (std::size_t i = 0; i < points.size(); ++i) {
    for (std::size_t j = i; j < points.size(); ++j) {
      addSegmentInRow(points[i], points[j], top, bottom, span);
    }
  }
  return span;
}

std::int64_t firstTouchedCell(double low) {
  return static_cast<std::int64_t>(std::ceil(low - CELL_TOUCH_TOLERANCE)) - 1;
}

std::int64_t lastTouchedCell(double high) {
  return static_cast<std::int64_t>(std::floor(high + CELL_TOUCH_TOLERANCE));
}

bool touchedCellsOfRow(const std::vector<PixelPoint>& points, std::int64_t row,
                       std::int64_t& first, std::int64_t& last) {
  const double edge = static_cast<double>(row);
  const RowSpan span =
      hullSpanInRow(points, edge - CELL_TOUCH_TOLERANCE, edge + 1.0 + CELL_TOUCH_TOLERANCE);
  if (!span.any()) return false;
  first = firstTouchedCell(span.low);
  last = lastTouchedCell(span.high);
  return true;
}

std::int64_t touchedCellCount(const std::vector<PixelPoint>& points, std::int64_t firstRow,
                              std::int64_t lastRow) {
  if (points.empty()) return 0;
  std::vector<double> rows;
  for (const PixelPoint& p : points) rows.push_back(p.row);
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  firstRow = std::max(firstRow, firstTouchedCell(rows.front()));
  lastRow = std::min(lastRow, lastTouchedCell(rows.back()));

  Int128 cells = 0;
  for (std::int64_t row = firstRow; row <= lastRow;) {
    // A long stretch from here: rows whose bands lie a row or more away
    // from the rows of the points on either side.
    const auto next = std::upper_bound(rows.begin(), rows.end(), static_cast<double>(row));
    if (next != rows.begin() && next != rows.end()) {
      const double above = *(next - 1);
      const double below = *next;
      const auto start = static_cast<std::int64_t>(std::ceil(above + 1.0 + CELL_TOUCH_TOLERANCE));
      const auto end = std::min(
          lastRow, static_cast<std::int64_t>(std::floor(below - 2.0 - CELL_TOUCH_TOLERANCE)));
      Segment left, right;
      if (row >= start && end - row + 1 >= MIN_SUMMED_ROWS &&
          edgesAcross(points, above, below, left, right)) {
        cells += cellsOfStretch(left, right, row, end - row + 1);
        row = end + 1;
        continue;
      }
    }
    std::int64_t first = 0, last = -1;
    if (touchedCellsOfRow(points, row, first, last)) cells += last - first + 1;
    ++row;
  }
  return static_cast<std::int64_t>(cells);
}

bool valueRangeBetweenRows(const std::vector<PixelPoint>& points, double top, double bottom,
                           const std::function<double(double, double)>& value, double& lowest,
                           double& highest) {
  bool any = false;
  auto take = [&](double column, double row) {
    const double v = value(column, row);
    lowest = any ? std::min(lowest, v) : v;
    highest = any ? std::max(highest, v) : v;
    any = true;
  };
  for (std::size_t i = 0; i < points.size(); ++i) {
    const PixelPoint& p = points[i];
    if (p.row >= top && p.row <= bottom) take(p.column, p.row);
    for (std::size_t j = i + 1; j < points.size(); ++j) {
      const PixelPoint& q = points[j];
      if (p.row == q.row) continue;
      for (const double edge : {top, bottom}) {
        if (edge < std::min(p.row, q.row) || edge > std::max(p.row, q.row)) continue;
        take(p.column + (edge - p.row) * (q.column - p.column) / (q.row - p.row), edge);
      }
    }
  }
  return any;
}

Int128 sumOfFloors(double start, double step, std::int64_t n) {
  if (n <= 0) return 0;
  const Int128 m = Int128{1} << 60;
  const auto a = static_cast<Int128>(std::nearbyint(step * FLOOR_SUM_SCALE));
  const auto b = static_cast<Int128>(std::nearbyint(start * FLOOR_SUM_SCALE));
  // floor((a i + b) / m) with a = aq m + ar and b = bq m + br, 0 <= ar, br < m.
  const Int128 aq = floorDivide(a, m);
  const Int128 bq = floorDivide(b, m);
  const Int128 count = n;
  return aq * (count * (count - 1) / 2) + bq * count +
         static_cast<Int128>(floorSumOfNonNegatives(static_cast<UInt128>(count),
                                                    static_cast<UInt128>(m),
                                                    static_cast<UInt128>(a - aq * m),
                                                    static_cast<UInt128>(b - bq * m)));
}

}  // namespace orvek
