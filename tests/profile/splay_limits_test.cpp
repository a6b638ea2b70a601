#include "profile/splay_limits.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/position_step.h"
#include "profile_table.h"

namespace orvek {
namespace {

constexpr float SPLAY_FEET = 24305.0f;

// Two points of the main path with the given positions and true altitudes.
TrackTable twoPoints(float lat1, float lon1, float lat2, float lon2) {
  TrackTable table = test::plannedTable(
      {{0.0f, 29000.0f, 0.0f, 172.69f}, {25951.0f, 29000.0f, 0.6f, 172.69f}});
  table(WithDecrement, LAT, 1) = lat1;
  table(WithDecrement, LONG, 1) = lon1;
  table(WithDecrement, LAT, 2) = lat2;
  table(WithDecrement, LONG, 2) = lon2;
  table(WithDecrement, Elev, 1) = 30508.5f;
  table(WithDecrement, Elev, 2) = 30400.0f;
  return table;
}

// The course over ground between two points near the equator, where one
// degree of longitude is nearly as long as one of latitude.
TEST(SplayLimits, CourseOverGroundFollowsTheQuadrantOfTheStep) {
  struct Case {
    float dLat;
    float dLon;
    double courseDeg;
    double tolerance;
  };
  const Case cases[] = {
      {0.0f, 0.01f, 90.0, 1e-5},      // due east, latitude exactly kept
      {0.0f, -0.01f, -90.0, 1e-5},    // due west, latitude exactly kept
      {0.01f, 0.0f, 360.0, 1e-4},     // due north
      {-0.01f, 0.0f, 180.0, 1e-4},    // due south
      {0.01f, 0.01f, 45.0, 0.01},     // north-east
      {-0.01f, 0.01f, 135.0, 0.01},   // south-east
      {-0.01f, -0.01f, 225.0, 0.01},  // south-west
      {0.01f, -0.01f, 315.0, 0.01},   // north-west
      {1.0e-6f, -0.01f, 270.0, 0.01}, // west with the slightest change of latitude
      {-1.0e-6f, -0.01f, 270.0, 0.01},
  };
  for (const Case& c : cases) {
    TrackTable table = twoPoints(0.0f, 0.0f, c.dLat, c.dLon);
    buildSplayLimits(SPLAY_FEET, table, 2);
    EXPECT_NEAR(table(LeftSplay, Thdg, 2), c.courseDeg, c.tolerance)
        << c.dLat << " " << c.dLon;
    EXPECT_EQ(table(RightSplay, Thdg, 2), table(LeftSplay, Thdg, 2));
  }
}

// Flown due north, the longitude never changes: the course reads 360, the
// left limit lies due west and the right one due east, each the splay
// distance away and 2000 ft lower.
TEST(SplayLimits, DueNorthPutsTheLimitsWestAndEast) {
  const float lat1 = 10.0f;
  const GeoPosition north = positionStep(lat1, 20.0f, 0.0f, 30000.0f, 0.0f);
  ASSERT_EQ(north.lon, 20.0f);
  TrackTable table = twoPoints(lat1, 20.0f, north.lat, north.lon);
  buildSplayLimits(SPLAY_FEET, table, 2);

  EXPECT_NEAR(table(LeftSplay, Thdg, 2), 360.0, 1e-4);
  const double feetPerDegLon = 60.0 * double(minuteOfLongitude(north.lat));
  EXPECT_NEAR(double(table(LeftSplay, LONG, 2) - north.lon) * feetPerDegLon, -double(SPLAY_FEET), 1.0);
  EXPECT_NEAR(double(table(RightSplay, LONG, 2) - north.lon) * feetPerDegLon, double(SPLAY_FEET), 1.0);
  EXPECT_NEAR(table(LeftSplay, LAT, 2), north.lat, 1e-5);
  EXPECT_NEAR(table(RightSplay, LAT, 2), north.lat, 1e-5);
  for (int v : {LeftSplay, RightSplay}) {
    EXPECT_EQ(table(v, Elev, 2), 30400.0f - 2000.0f);
    EXPECT_EQ(table(v, TRK, 2), 25951.0f);
    EXPECT_EQ(table(v, Palt, 2), 29000.0f);
    EXPECT_EQ(table(v, Time, 2), 0.6f);
  }
}

// The limits start at the initial point itself, only 2000 ft lower; with a
// single point that is all there is.
TEST(SplayLimits, TheLimitsStartAtTheInitialPoint) {
  for (int pointCount : {1, 2}) {
    TrackTable table = twoPoints(-0.03008f, -78.512139f, -0.100685f, -78.503082f);
    buildSplayLimits(SPLAY_FEET, table, pointCount);
    for (int v : {LeftSplay, RightSplay}) {
      for (int q : {LAT, LONG, TRK, Palt, Thdg, Time}) {
        EXPECT_EQ(table(v, q, 1), table(WithDecrement, q, 1)) << v << " " << q;
      }
      EXPECT_EQ(table(v, Elev, 1), 28508.5f);
    }
    if (pointCount == 1) {
      EXPECT_EQ(table(LeftSplay, LAT, 2), UNSET_VALUE);
    }
  }
}

// A splay of 0 puts both limits on the path itself, square to the course
// and 2000 ft lower.
TEST(SplayLimits, ZeroSplayLiesOnThePath) {
  TrackTable table = twoPoints(0.0f, 0.0f, -0.01f, 0.01f);
  buildSplayLimits(0.0f, table, 2);
  for (int v : {LeftSplay, RightSplay}) {
    EXPECT_EQ(table(v, LAT, 2), -0.01f);
    EXPECT_EQ(table(v, LONG, 2), 0.01f);
    EXPECT_NEAR(table(v, Thdg, 2), 135.0, 0.01);
    EXPECT_EQ(table(v, Elev, 2), 28400.0f);
  }
}

// The first step of the sample run: course 172.69 from (-0.030080,
// -78.512138); the report shows the limits at (-0.092203, -78.436958) and
// (-0.109166, -78.569206).
TEST(SplayLimits, FirstStepOfTheSampleRun) {
  const GeoPosition point2 =
      positionStep(-0.03008f, -78.512139f, 172.69f, 25951.0f, 0.0f);
  TrackTable table = twoPoints(-0.03008f, -78.512139f, point2.lat, point2.lon);
  buildSplayLimits(SPLAY_FEET, table, 2);
  EXPECT_NEAR(table(LeftSplay, Thdg, 2), 172.69, 0.01);
  EXPECT_NEAR(table(LeftSplay, LAT, 2), -0.092203, 1.5e-6);
  EXPECT_NEAR(table(LeftSplay, LONG, 2), -78.436958, 1.5e-6);
  EXPECT_NEAR(table(RightSplay, LAT, 2), -0.109166, 1.5e-6);
  EXPECT_NEAR(table(RightSplay, LONG, 2), -78.569206, 1.5e-6);
}

// Points on the same track distance repeat the splay points of the first of
// them, every quantity included, whatever the main path holds there.
TEST(SplayLimits, PointsOnOneTrackDistanceRepeatTheFirst) {
  TrackTable table = test::plannedTable({{0.0f, 29000.0f, 0.0f, 90.0f},
                                         {20000.0f, 28000.0f, 1.0f, 90.0f},
                                         {20000.0f, 27000.0f, 2.0f, 95.0f},
                                         {20000.0f, 26000.0f, 3.0f, 100.0f},
                                         {30000.0f, 25000.0f, 4.0f, 100.0f}});
  table(WithDecrement, LAT, 3) = 0.5f;  // even a different position
  for (int p = 1; p <= 5; ++p) table(WithDecrement, Elev, p) = 30000.0f - p;
  buildSplayLimits(SPLAY_FEET, table, 5);
  for (int v : {LeftSplay, RightSplay}) {
    for (int p : {3, 4}) {
      for (int q = LAT; q <= Time; ++q) {
        EXPECT_EQ(table(v, q, p), table(v, q, 2)) << v << " " << p << " " << q;
      }
    }
    EXPECT_EQ(table(v, Time, 5), 4.0f);
    EXPECT_EQ(table(v, Elev, 5), 30000.0f - 5.0f - 2000.0f);
  }
}

// A step that changes the track distance but not the position has no
// course; it keeps the course of the step before, or the heading of point 1
// at point 2, and the limits stand square to that.
TEST(SplayLimits, AStepThatDoesNotMoveKeepsTheCourseBefore) {
  TrackTable table = test::plannedTable({{0.0f, 29000.0f, 0.0f, 172.69f},
                                         {25951.0f, 29000.0f, 0.6f, 172.69f},
                                         {26000.0f, 29000.0f, 0.7f, 172.69f},
                                         {30000.0f, 29000.0f, 0.8f, 172.69f}});
  for (int p : {2, 3}) {
    table(WithDecrement, LAT, p) = table(WithDecrement, LAT, 1);
    table(WithDecrement, LONG, p) = table(WithDecrement, LONG, 1);
  }
  table(WithDecrement, LAT, 4) = -0.01f;
  table(WithDecrement, LONG, 4) = 0.0f;
  buildSplayLimits(SPLAY_FEET, table, 4);
  EXPECT_EQ(table(LeftSplay, Thdg, 2), 172.69f);
  EXPECT_EQ(table(LeftSplay, Thdg, 3), 172.69f);
  const GeoPosition left = positionStep(0.0f, 0.0f, 172.69f - 90.0f, SPLAY_FEET, 0.0f);
  const GeoPosition right = positionStep(0.0f, 0.0f, 172.69f + 90.0f, SPLAY_FEET, 0.0f);
  for (int p : {2, 3}) {
    EXPECT_EQ(table(LeftSplay, LAT, p), left.lat);
    EXPECT_EQ(table(LeftSplay, LONG, p), left.lon);
    EXPECT_EQ(table(RightSplay, LAT, p), right.lat);
    EXPECT_EQ(table(RightSplay, LONG, p), right.lon);
  }
  EXPECT_NEAR(table(LeftSplay, Thdg, 4), 180.0, 1e-4);
  EXPECT_TRUE(test::allFinite(table, LeftSplay, 4));
  EXPECT_TRUE(test::allFinite(table, RightSplay, 4));
}

TEST(SplayLimits, TheFlightPathsAreNotTouched) {
  TrackTable table = twoPoints(0.0f, 0.0f, -0.01f, 0.01f);
  const TrackTable before = table;
  buildSplayLimits(SPLAY_FEET, table, 2);
  for (int p = 1; p <= 2; ++p) {
    for (int q = LAT; q <= Time; ++q) {
      EXPECT_EQ(table(WithDecrement, q, p), before(WithDecrement, q, p));
      EXPECT_EQ(table(WithoutDecrement, q, p), before(WithoutDecrement, q, p));
    }
  }
}

}  // namespace
}  // namespace orvek
