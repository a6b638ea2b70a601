// The cells an area covers in a model's pixel grid: the count in closed
// form against the rows counted one by one, and its sum of floors against
// a plain loop.
#include "terrain/cell_cover.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace orvek {
namespace {

std::int64_t cellsCountedRowByRow(const std::vector<PixelPoint>& points, std::int64_t firstRow,
                                  std::int64_t lastRow) {
  std::int64_t cells = 0;
  for (std::int64_t row = firstRow; row <= lastRow; ++row) {
    std::int64_t first = 0, last = -1;
    if (touchedCellsOfRow(points, row, first, last)) cells += last - first + 1;
  }
  return cells;
}

std::string describe(const std::vector<PixelPoint>& points) {
  std::ostringstream text;
  text.precision(17);
  for (const PixelPoint& p : points) text << "(" << p.column << ", " << p.row << ") ";
  return text.str();
}

// Worked by hand: a square from (0.5, 0.5) to (3.5, 2.5) touches columns 0
// to 3 of rows 0 to 2; a segment from (0.5, 0.5) to (8.5, 4.5) crosses the
// row edges 1, 2, 3, 4 at columns 1.5, 3.5, 5.5, 7.5 and touches 2 cells in
// rows 0 and 4 and 3 in each row between; a point touches one cell, or four
// on a corner.
TEST(CellCover, CountsTheCellsOfSmallAreasAsWorkedByHand) {
  struct Case {
    std::vector<PixelPoint> points;
    std::int64_t cells;
  };
  const Case cases[] = {
      {{{0.5, 0.5}, {3.5, 0.5}, {3.5, 2.5}, {0.5, 2.5}}, 12},
      {{{0.5, 0.5}, {8.5, 4.5}}, 2 + 3 + 3 + 3 + 2},
      {{{7.25, 3.75}}, 1},
      {{{7.0, 3.0}}, 4},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(touchedCellCount(test.points, -100, 100), test.cells) << describe(test.points);
  }
}

// Random hulls of one to five points, near the origin or far from it, of a
// few rows to tens of thousands; the count over random stretches of rows.
TEST(CellCover, CountsInClosedFormAsManyCellsAsRowByRow) {
  std::mt19937 random(20251217);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int i = 0; i < 400; ++i) {
    const double size = std::pow(10.0, 0.5 + 4.0 * unit(random));
    const double aspect = std::pow(10.0, -2.0 + 4.0 * unit(random));
    const double far = unit(random) < 0.3 ? std::pow(10.0, 9.0 * unit(random)) : 0.0;
    const double originColumn = (unit(random) - 0.5) * far;
    const double originRow = (unit(random) - 0.5) * far;
    std::vector<PixelPoint> points;
    const int count = 1 + static_cast<int>(5 * unit(random));
    for (int k = 0; k < count; ++k) {
      // Now and then a point on a cell corner, or two on one row.
      double column = originColumn + size * aspect * unit(random);
      double row = originRow + size * unit(random);
      if (unit(random) < 0.1) column = std::round(column);
      if (unit(random) < 0.1) row = std::round(row);
      if (k > 0 && unit(random) < 0.1) row = points.back().row;
      points.push_back({column, row});
    }
    const auto low = static_cast<std::int64_t>(std::floor(originRow)) - 3;
    const auto high = static_cast<std::int64_t>(std::ceil(originRow + size)) + 3;
    const std::int64_t first = low + static_cast<std::int64_t>((high - low) * unit(random) / 2);
    const std::int64_t last = high - static_cast<std::int64_t>((high - low) * unit(random) / 2);
    ASSERT_EQ(touchedCellCount(points, first, last), cellsCountedRowByRow(points, first, last))
        << describe(points) << "rows " << first << " to " << last;
  }
}

TEST(CellCover, SumsFloorsAsAPlainLoopDoes) {
  std::mt19937 random(20251218);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int i = 0; i < 2000; ++i) {
    const double start = (unit(random) - 0.5) * std::pow(10.0, 8.0 * unit(random));
    const double step = (unit(random) - 0.5) * std::pow(10.0, 6.0 * unit(random) - 3.0);
    const auto n = static_cast<std::int64_t>(1 + 500 * unit(random));
    __int128 expected = 0;
    for (std::int64_t k = 0; k < n; ++k) {
      expected += static_cast<__int128>(std::floor(start + static_cast<double>(k) * step));
    }
    ASSERT_TRUE(sumOfFloors(start, step, n) == expected)
        << start << " + k x " << step << ", " << n << " terms";
  }
  EXPECT_TRUE(sumOfFloors(0.5, 0.25, 4) == 0 + 0 + 1 + 1);
  EXPECT_TRUE(sumOfFloors(-0.5, -0.5, 3) == -1 - 1 - 2);
  EXPECT_TRUE(sumOfFloors(3.0, 0.0, 0) == 0);
}

// The value column + 10 row over the part of a unit square from (2, 4) to
// (3, 5) between two row coordinates.
TEST(CellCover, FindsTheRangeOfAnAffineValueBetweenRows) {
  const std::vector<PixelPoint> square = {{2.0, 4.0}, {3.0, 4.0}, {3.0, 5.0}, {2.0, 5.0}};
  const auto value = [](double column, double row) { return column + 10.0 * row; };
  struct Case {
    double top, bottom;
    bool any;
    double lowest, highest;
  };
  const Case cases[] = {
      {-INFINITY, INFINITY, true, 42.0, 53.0},
      {4.5, 4.75, true, 47.0, 50.5},
      {-INFINITY, 4.0, true, 42.0, 43.0},
      {5.5, INFINITY, false, 0.0, 0.0},
  };
  for (const Case& test : cases) {
    double lowest = 0.0, highest = 0.0;
    EXPECT_EQ(valueRangeBetweenRows(square, test.top, test.bottom, value, lowest, highest),
              test.any)
        << test.top;
    if (!test.any) continue;
    EXPECT_DOUBLE_EQ(lowest, test.lowest) << test.top;
    EXPECT_DOUBLE_EQ(highest, test.highest) << test.top;
  }
}

}  // namespace
}  // namespace orvek
