#include "profile/wind_drift.h"

#include <gtest/gtest.h>

#include "geometry/position_step.h"
#include "profile_table.h"

namespace orvek {
namespace {

using test::plannedTable;

// Three points that stand still at one place, at minutes 0, 10 and 15 (or
// the given times), so that every movement comes from the wind.
TrackTable standingPoints(float lat, float lon, float time2, float time3) {
  return plannedTable({{0.0f, 10000.0f, 0.0f, 90.0f},
                       {0.0f, 10000.0f, time2, 90.0f},
                       {0.0f, 10000.0f, time3, 90.0f}},
                      lat, lon);
}

// Degrees of longitude of one nautical mile at the equator.
float equatorDegPerNm() { return positionStep(0.0f, 0.0f, 90.0f, LONGITUDE_SCALE_FEET_PER_NM, 0.0f).lon; }

// A wind carries the aircraft windSpeed / 60 nautical miles a minute towards
// the bearing opposite to the one it comes from: one nautical mile is 1/60
// degree of latitude, and at the equator 1/60 degree of longitude too.
TEST(WindDrift, PointsMoveByTheWholeDriftSinceTheInitialPoint) {
  struct Case {
    float speedKnots;
    float fromDeg;
    double northNmAt10;  // nautical miles after 10 minutes, north positive
    double eastNmAt10;
  };
  const Case cases[] = {
      {60.0f, 360.0f, -10.0, 0.0}, {60.0f, 0.0f, -10.0, 0.0},
      {60.0f, 90.0f, 0.0, -10.0},  {60.0f, 270.0f, 0.0, 10.0},
      {60.0f, 180.0f, 10.0, 0.0},  {30.0f, 225.0f, 3.5355339, 3.5355339},
  };
  for (const Case& c : cases) {
    TrackTable table = standingPoints(0.0f, 10.0f, 10.0f, 15.0f);
    applyWindDrift(c.speedKnots, c.fromDeg, 3, table);
    const double lonPerNm = double(equatorDegPerNm());
    for (int v : {WithDecrement, WithoutDecrement}) {
      EXPECT_EQ(table(v, LAT, 1), 0.0f);
      EXPECT_EQ(table(v, LONG, 1), 10.0f);
      // Point 2 after 10 minutes, point 3 after 15.
      EXPECT_NEAR(table(v, LAT, 2), c.northNmAt10 / 60.0, 1e-6) << c.fromDeg;
      EXPECT_NEAR(double(table(v, LONG, 2) - 10.0f), c.eastNmAt10 * lonPerNm, 2e-6) << c.fromDeg;
      EXPECT_NEAR(table(v, LAT, 3), 1.5 * c.northNmAt10 / 60.0, 1.5e-6) << c.fromDeg;
      EXPECT_NEAR(double(table(v, LONG, 3) - 10.0f), 1.5 * c.eastNmAt10 * lonPerNm, 3e-6)
          << c.fromDeg;
      EXPECT_EQ(table(v, Time, 3), 15.0f);
    }
  }
}

// 60 knots from the north over 10 minutes: exactly the float 10/60 degree
// of latitude south, as 60 * cos(pi) * (1/60) / 60 * 10 rounds.
TEST(WindDrift, NorthWindOfSixtyKnotsForTenMinutesMovesTenSixtiethsSouth) {
  TrackTable table = standingPoints(45.0f, -78.5f, 10.0f, 10.0f);
  applyWindDrift(60.0f, 360.0f, 3, table);
  EXPECT_EQ(table(WithDecrement, LAT, 2), 45.0f - 10.0f / 60.0f);
  EXPECT_EQ(table(WithDecrement, LAT, 3), table(WithDecrement, LAT, 2));
}

TEST(WindDrift, NoWindOrASinglePointMovesNothing) {
  struct Case {
    float speedKnots;
    int pointCount;
  };
  const Case cases[] = {{0.0f, 3}, {60.0f, 1}, {60.0f, 0}};
  for (const Case& c : cases) {
    TrackTable table = standingPoints(-0.03008f, -78.512139f, 10.0f, 15.0f);
    const TrackTable before = table;
    applyWindDrift(c.speedKnots, 45.0f, c.pointCount, table);
    for (int p = 1; p <= 3; ++p) {
      for (int v = LeftSplay; v <= WithoutDecrement; ++v) {
        for (int q = LAT; q <= Time; ++q) {
          EXPECT_EQ(table(v, q, p), before(v, q, p)) << c.speedKnots << " " << p;
        }
      }
    }
  }
}

// Time going back moves the accumulated drift back: after 10 and then -6
// minutes the third point has drifted for 4.
TEST(WindDrift, AStepBackInTimeMovesTheDriftBack) {
  TrackTable table = standingPoints(0.0f, 0.0f, 10.0f, 4.0f);
  applyWindDrift(60.0f, 360.0f, 3, table);
  EXPECT_NEAR(table(WithDecrement, LAT, 2), -10.0 / 60.0, 1e-6);
  EXPECT_NEAR(table(WithDecrement, LAT, 3), -4.0 / 60.0, 1e-6);
}

// Variant 2 keeps its own (recomputed) times and variant 4 the planned ones:
// the same wind moves them by different amounts.
TEST(WindDrift, EachPathDriftsByItsOwnTimes) {
  TrackTable table = standingPoints(0.0f, 0.0f, 10.0f, 15.0f);
  table(WithDecrement, Time, 2) = 12.0f;
  table(WithDecrement, Time, 3) = 18.0f;
  applyWindDrift(60.0f, 270.0f, 3, table);
  const float lonPerNm = equatorDegPerNm();
  EXPECT_NEAR(table(WithDecrement, LONG, 3), 18.0f * lonPerNm, 3e-6);
  EXPECT_NEAR(table(WithoutDecrement, LONG, 3), 15.0f * lonPerNm, 3e-6);
  // Splay variants are left for the splay step.
  EXPECT_EQ(table(LeftSplay, LAT, 3), UNSET_VALUE);
}

// Each step's eastward share is taken at the latitude the previous point has
// after its own drift: a south wind carries the path north, where a mile
// spans more longitude.
TEST(WindDrift, EastwardShareUsesTheDriftedLatitudeOfThePreviousPoint) {
  TrackTable table = standingPoints(60.0f, 0.0f, 60.0f, 120.0f);
  applyWindDrift(600.0f, 225.0f, 3, table);  // towards the north-east
  const float lat2 = table(WithDecrement, LAT, 2);
  const float stepNm = 600.0f * 0.70710678f;  // each hour, each way
  const double east2 = double(stepNm * positionStep(60.0f, 0.0f, 90.0f, LONGITUDE_SCALE_FEET_PER_NM, 0.0f).lon);
  const double east3 =
      east2 + double(stepNm * positionStep(lat2, 0.0f, 90.0f, LONGITUDE_SCALE_FEET_PER_NM, 0.0f).lon);
  EXPECT_NEAR(table(WithDecrement, LONG, 2), east2, 1e-4);
  EXPECT_NEAR(table(WithDecrement, LONG, 3), east3, 1e-4);
  EXPECT_GT(table(WithDecrement, LONG, 3) - table(WithDecrement, LONG, 2),
            table(WithDecrement, LONG, 2));
}

// At a pole a nautical mile spans no definite longitude; the drift there
// moves the latitude only, and no value becomes infinite or undefined.
TEST(WindDrift, APathThroughAPoleStaysFinite) {
  TrackTable table = standingPoints(90.0f, 0.0f, 10.0f, 15.0f);
  applyWindDrift(60.0f, 90.0f, 3, table);
  EXPECT_TRUE(test::allFinite(table, WithDecrement, 3));
  EXPECT_TRUE(test::allFinite(table, WithoutDecrement, 3));
  TrackTable still = standingPoints(90.0f, 0.0f, 10.0f, 15.0f);
  applyWindDrift(0.0f, 90.0f, 3, still);
  EXPECT_EQ(still(WithDecrement, LONG, 3), 0.0f);
  EXPECT_EQ(still(WithDecrement, LAT, 3), 90.0f);
}

}  // namespace
}  // namespace orvek
