// The along-track positions fitted over a window of cells: exact on a
// quadratic, within its bound of a cubic and of the nearest point of real
// steps as the test's own search finds it, and refused where an exact
// position is missing or the fit misses by too much.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "nearest_point_reference.h"
#include "terrain/position_fit.h"

namespace orvek::terrain_scan {
namespace {

// A window of 200 columns by 100 rows from pixel (1000, 50).
constexpr double FIRST_COLUMN = 1000.0, FIRST_ROW = 50.0;
constexpr double LAST_COLUMN = 1200.0, LAST_ROW = 150.0;

template <class Exact>
PositionFit fitOver(double stepMetres, Exact exact) {
  return PositionFit::fitted(FIRST_COLUMN, FIRST_ROW, LAST_COLUMN, LAST_ROW, stepMetres, exact);
}

// The most the fit misses `exact` by over a grid of 21 x 21 points of the
// window.
template <class Exact>
double largestMiss(const PositionFit& fit, Exact exact) {
  double miss = 0.0;
  for (int j = 0; j <= 20; ++j) {
    for (int i = 0; i <= 20; ++i) {
      const double column = FIRST_COLUMN + (LAST_COLUMN - FIRST_COLUMN) * i / 20.0;
      const double row = FIRST_ROW + (LAST_ROW - FIRST_ROW) * j / 20.0;
      miss = std::max(miss, std::fabs(fit.at(column, row).fraction - exact(column, row).fraction));
    }
  }
  return miss;
}

TEST(PositionFit, IsExactOnABiquadraticAndBoundsACubic) {
  const auto quadratic = [](double c, double r) {
    const double u = (c - FIRST_COLUMN) / 200.0, v = (r - FIRST_ROW) / 100.0;
    return AlongTrackPosition{0.2 + 0.3 * u - 0.05 * v + 1e-4 * u * u - 2e-5 * u * v * v, 1e-9};
  };
  const PositionFit exactFit = fitOver(10000.0, quadratic);
  ASSERT_TRUE(exactFit.valid());
  EXPECT_LT(largestMiss(exactFit, quadratic), 1e-15);
  EXPECT_NEAR(exactFit.at(1100.0, 100.0).boundFraction, 1e-9, 1e-15);

  // 3e-6 u^3 leaves the quadratic through 0, 1/2, 1 by at most
  // 3e-6 x 0.048 = 1.44e-7, and by 1.41e-7 at the check points: a bound of
  // 2.81e-7 of a step of 10 km (2.8 mm).
  const auto cubic = [](double c, double) {
    const double u = (c - FIRST_COLUMN) / 200.0;
    return AlongTrackPosition{0.1 * u + 3e-6 * u * u * u, 0.0};
  };
  const PositionFit cubicFit = fitOver(10000.0, cubic);
  ASSERT_TRUE(cubicFit.valid());
  const double bound = cubicFit.at(FIRST_COLUMN, FIRST_ROW).boundFraction;
  EXPECT_NEAR(bound, 2.0 * 3e-6 * 0.25 * 0.25 * 0.75, 1e-12);
  EXPECT_LE(largestMiss(cubicFit, cubic), bound);
}

TEST(PositionFit, IsRefusedWhereItCannotBeTrusted) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    double stepMetres;
    double missingAtColumn;  // the exact position is NaN there
    double unsettledAtColumn;  // the search did not settle there (bound 1)
    double cubic;  // of u^3, in fractions
  };
  const Case cases[] = {
      {"an exact position missing at a node", 10000.0, 1100.0, -1.0, 0.0},
      {"an exact position missing at a check point", 10000.0, 1050.0, -1.0, 0.0},
      {"a search that did not settle", 10000.0, -1.0, 1200.0, 0.0},
      // 2 x 2e-4 x 0.046875 of 10 km: 19 cm, over the 10 cm allowed.
      {"a fit that misses by too much", 10000.0, -1.0, -1.0, 2e-4},
      {"a step of no length", 0.0, -1.0, -1.0, 0.0},
  };
  for (const Case& c : cases) {
    const auto exact = [&](double column, double) {
      const double u = (column - FIRST_COLUMN) / 200.0;
      if (column == c.missingAtColumn) return AlongTrackPosition{nan, 0.0};
      if (column == c.unsettledAtColumn) return AlongTrackPosition{u, 1.0};
      return AlongTrackPosition{0.1 * u + c.cubic * u * u * u, 0.0};
    };
    EXPECT_FALSE(fitOver(c.stepMetres, exact).valid()) << c.what;
  }
}

// Windows of 200 x 100 cells of 1 arc-second beside a step of 0.2 degree
// (about 22 km), between a third and two thirds of it (so that the nearest
// point needs no clamping): the fit against the nearest point the test's
// own search finds.
TEST(PositionFit, FollowsTheNearestPointOfRealSteps) {
  struct Case {
    const char* what;
    bool ellipsoid;
    double fromLat, fromLon, toLat, toLon;
    double windowLat, windowLon;  // its north-west corner
  };
  const Case cases[] = {
      {"north-east at 0.5 N, sphere", false, 0.5, 30.0, 0.66, 30.12, 0.62, 30.03},
      {"north-east at 0.5 N, WGS 84", true, 0.5, 30.0, 0.66, 30.12, 0.62, 30.03},
      {"east at 32.7 N, WGS 84", true, 32.7, 30.0, 32.7, 30.2, 32.74, 30.07},
      {"south-east at 60 N, WGS 84", true, 60.1, 30.0, 59.95, 30.3, 60.05, 30.1},
  };
  constexpr double CELL_DEG = 1.0 / 3600.0;
  for (const Case& c : cases) {
    const AlongTrackSegment segment =
        alongTrackSegment(c.fromLat, c.fromLon, c.toLat, c.toLon,
                          c.ellipsoid ? CorridorEarth::Wgs84Ellipsoid : CorridorEarth::SpecifiedSphere);
    const testing::nearest::RhumbSegment reference(
        c.ellipsoid ? testing::nearest::WGS84 : testing::nearest::SPECIFIED_SPHERE, c.fromLat,
        c.fromLon, c.toLat, c.toLon);
    const auto place = [&](double column, double row, double& lat, double& lon) {
      lat = c.windowLat - (row - FIRST_ROW) * CELL_DEG;
      lon = c.windowLon + (column - FIRST_COLUMN) * CELL_DEG;
    };
    const PositionFit fit = fitOver(segment.lengthMetres, [&](double column, double row) {
      double lat = 0.0, lon = 0.0;
      place(column, row, lat, lon);
      return alongTrackPosition(segment, lat, lon);
    });
    ASSERT_TRUE(fit.valid()) << c.what;
    const double boundMetres = fit.at(FIRST_COLUMN, FIRST_ROW).boundFraction * segment.lengthMetres;
    EXPECT_LT(boundMetres, 0.01) << c.what;
    for (int k = 0; k <= 10; ++k) {
      const double column = FIRST_COLUMN + 20.0 * k + 3.7, row = FIRST_ROW + 10.0 * k + 1.3;
      double lat = 0.0, lon = 0.0;
      place(column, row, lat, lon);
      const double exact = reference.nearestFraction(lat, lon);
      ASSERT_GT(exact, 0.0) << c.what;
      ASSERT_LT(exact, 1.0) << c.what;
      // The reference's own search stops within about a millimetre.
      EXPECT_LE(std::fabs(fit.at(column, row).fraction - exact) * segment.lengthMetres,
                boundMetres + 0.002)
          << c.what << ", point " << k;
    }
  }
}

}  // namespace
}  // namespace orvek::terrain_scan
