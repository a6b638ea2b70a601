// Turns built on small straight tracks: where points are inserted, what they
// carry, the headings and positions of the arc, and how the walk ends for
// every kind of turn value.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "geometry/initial_track.h"
#include "geometry/position_step.h"
#include "geometry/turn_construction.h"
#include "model/run_stop.h"
#include "model/track_table.h"

namespace orvek {
namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();
// Degrees of one nautical mile at the equator, for expected positions.
constexpr double DEG_PER_FOOT = 1.0 / (6076.11572265625 * 60.0);

bool sameBits(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

bool sameTables(const TrackTable& a, const TrackTable& b) {
  for (int p = 1; p <= MAX_POINTS; ++p)
    for (int q = 1; q <= QUANTITY_COUNT; ++q)
      for (int v = 1; v <= VARIANT_COUNT; ++v)
        if (!sameBits(a(v, q, p), b(v, q, p))) return false;
  return true;
}

class TurnConstruction : public ::testing::Test {
 protected:
  // A straight track from 0/0 along `bearing`: n points 10000 ft apart,
  // Palt 20000 ft falling 1000 ft per point, 2 minutes per point.
  void makeTrack(int n, float bearing = 90.0f) {
    table.reset();
    pointCount = n;
    for (int p = 1; p <= n; ++p) {
      table(WithDecrement, TRK, p) = 10000.0f * static_cast<float>(p - 1);
      table(WithDecrement, Palt, p) = 20000.0f - 1000.0f * static_cast<float>(p - 1);
      table(WithDecrement, Time, p) = 2.0f * static_cast<float>(p - 1);
    }
    buildInitialTrack(table, n, 0.0f, 0.0f, bearing);
  }

  // Builds the turn and records every point handed to the listing, with the
  // values of variant 2 it had at that moment.
  void turn(float start, float radius, float change) {
    listed.clear();
    listedValues.clear();
    constructTurn(table, pointCount, TurnSpec{start, radius, change, 1.1f}, TURN_HEADING_STEP,
                  [this](const TrackTable& t, int point) {
                    listed.push_back(point);
                    std::vector<float> values;
                    for (int q = 1; q <= QUANTITY_COUNT; ++q) values.push_back(t(WithDecrement, q, point));
                    listedValues.push_back(values);
                  });
  }

  // Every point listed once, in order, with the values it ends with.
  void expectEveryPointListedInOrder() {
    ASSERT_EQ(static_cast<int>(listed.size()), std::max(pointCount, 1));
    for (int i = 0; i < static_cast<int>(listed.size()); ++i) {
      EXPECT_EQ(listed[i], i + 1);
      for (int q = 1; q <= QUANTITY_COUNT; ++q)
        EXPECT_TRUE(sameBits(listedValues[i][q - 1], v2(q, i + 1))) << "point " << i + 1 << " quantity " << q;
    }
  }

  void expectNoNaNOnThePath() {
    for (int p = 1; p <= pointCount; ++p)
      for (int q : {LAT, LONG, TRK, Palt, Thdg, Time})
        EXPECT_FALSE(std::isnan(v2(q, p))) << "point " << p << " quantity " << q;
  }

  float v2(int quantity, int point) const { return table(WithDecrement, quantity, point); }

  TrackTable table;
  int pointCount = 0;
  std::vector<int> listed;
  std::vector<std::vector<float>> listedValues;
};

struct UnchangedCase {
  const char* what;
  float start, radius, change;
};

TEST_F(TurnConstruction, TurnsThatChangeNothing) {
  const UnchangedCase cases[] = {
      {"heading change 0", 15000, 50000, 0},
      {"heading change -0", 15000, 50000, -0.0f},
      {"start at the last point", 50000, 50000, 30},
      {"start beyond the last point", 60000, 50000, -30},
      {"heading change not a number", 15000, 50000, NaN},
      {"start not a number", NaN, 50000, 30},
      {"start at infinity", INF, 50000, 30},
      {"radius 0 but no heading change", 15000, 0, 0},
      {"negative radius but start beyond the track", 60000, -1, 30},
  };
  for (const UnchangedCase& c : cases) {
    SCOPED_TRACE(c.what);
    makeTrack(6);
    const TrackTable before = table;
    turn(c.start, c.radius, c.change);
    EXPECT_EQ(pointCount, 6);
    EXPECT_TRUE(sameTables(table, before));
    expectEveryPointListedInOrder();
  }
}

// 3 degrees on a 50000 ft radius is 2618 ft of arc: one step from the
// turn start at 15000 to an arc point short of the point at 20000.
TEST_F(TurnConstruction, ChangeUnderFiveDegreesIsOneStep) {
  makeTrack(6);
  const GeoPosition straightAt15000 = positionStep(v2(LAT, 2), v2(LONG, 2), 90.0f, 5000.0f, 0.0f);
  turn(15000, 50000, 3);
  expectEveryPointListedInOrder();
  ASSERT_EQ(pointCount, 8);
  // Turn-start point 3, halfway between 10000 and 20000.
  EXPECT_EQ(v2(TRK, 3), 15000.0f);
  EXPECT_EQ(v2(Palt, 3), 18500.0f);
  EXPECT_EQ(v2(Time, 3), 3.0f);
  EXPECT_EQ(v2(Thdg, 3), 90.0f);
  EXPECT_EQ(v2(LAT, 3), straightAt15000.lat);
  EXPECT_EQ(v2(LONG, 3), straightAt15000.lon);
  // Arc point 4: 3 degrees of arc from the turn start, 68.5 ft to the right.
  EXPECT_NEAR(v2(TRK, 4), 17617.994f, 0.01f);
  EXPECT_NEAR(v2(Palt, 4), 18238.20f, 0.01f);
  EXPECT_EQ(v2(Thdg, 4), 93.0f);
  EXPECT_NEAR(v2(LAT, 4), -1.8795797e-4, 2e-8);
  EXPECT_NEAR(v2(LONG, 4), 0.048322532, 2e-8);
  // The old points 3 to 6 go straight on along 93 degrees and keep TRK,
  // Palt and Time.
  for (int p = 5; p <= 8; ++p) {
    EXPECT_EQ(v2(TRK, p), 10000.0f * static_cast<float>(p - 3));
    EXPECT_EQ(v2(Palt, p), 20000.0f - 1000.0f * static_cast<float>(p - 3));
    EXPECT_EQ(v2(Time, p), 2.0f * static_cast<float>(p - 3));
    EXPECT_EQ(v2(Thdg, p), 93.0f);
  }
  EXPECT_NEAR(v2(LAT, 8), -0.0048366056, 2e-7);
  EXPECT_NEAR(v2(LONG, 8), 0.13702401, 2e-7);
}

// The turn starts on the point at 20000: no turn-start point; the arc takes
// the heading of the point that follows (100, as after an earlier turn).
TEST_F(TurnConstruction, StartOnAnExistingPointInsertsNoTurnStart) {
  makeTrack(6);
  table(WithDecrement, Thdg, 4) = 100.0f;
  const float lat3 = v2(LAT, 3), lon3 = v2(LONG, 3);
  turn(20000, 50000, 10);
  expectEveryPointListedInOrder();
  ASSERT_EQ(pointCount, 8);
  EXPECT_EQ(v2(TRK, 3), 20000.0f);
  EXPECT_EQ(v2(LAT, 3), lat3);
  EXPECT_EQ(v2(LONG, 3), lon3);
  EXPECT_EQ(v2(Thdg, 3), 90.0f);
  // Two full 5-degree steps from heading 100, 4363.3 ft of arc each.
  EXPECT_NEAR(v2(TRK, 4), 24363.323f, 0.01f);
  EXPECT_EQ(v2(Thdg, 4), 105.0f);
  EXPECT_NEAR(v2(LAT, 4), -0.0025896378, 2e-8);
  EXPECT_NEAR(v2(LONG, 4), 0.066540710, 2e-8);
  EXPECT_NEAR(v2(TRK, 5), 28726.646f, 0.01f);
  EXPECT_EQ(v2(Thdg, 5), 110.0f);
  for (int p = 6; p <= 8; ++p) {
    EXPECT_EQ(v2(TRK, p), 10000.0f * static_cast<float>(p - 3));
    EXPECT_EQ(v2(Thdg, p), 110.0f);
  }
}

// The second full step would pass the point at 20000: it is shortened to end
// there, and the next step (the rest of the 10 degrees) starts from it.
TEST_F(TurnConstruction, ExistingPointInsideTheArcTakesAShortenedStep) {
  makeTrack(6);
  turn(15000, 50000, 10);
  expectEveryPointListedInOrder();
  ASSERT_EQ(pointCount, 9);
  EXPECT_NEAR(v2(TRK, 4), 19363.323f, 0.01f);
  EXPECT_EQ(v2(Thdg, 4), 95.0f);
  // The old point keeps its TRK, Palt and Time; its heading is no longer a
  // multiple of 5 degrees from the start heading.
  EXPECT_EQ(v2(TRK, 5), 20000.0f);
  EXPECT_EQ(v2(Palt, 5), 18000.0f);
  EXPECT_EQ(v2(Time, 5), 4.0f);
  EXPECT_NEAR(v2(Thdg, 5), 95.729578f, 1e-4f);
  EXPECT_NEAR(v2(TRK, 6), 20000.0f + 50000.0f * static_cast<float>((10.0 - 5.729578) * M_PI / 180), 0.01f);
  EXPECT_NEAR(v2(Thdg, 6), 100.0f, 2e-5f);
  for (int p = 7; p <= 9; ++p) EXPECT_EQ(v2(Thdg, p), v2(Thdg, 6));
}

// 90 degrees on 50000 ft need 78540 ft of arc; the track ends 35000 ft
// after the start, so the arc ends at the last point, turned by 40.1 deg.
TEST_F(TurnConstruction, TrackEndingBeforeTheTurnIsCompleteEndsTheArc) {
  makeTrack(6);
  turn(15000, 50000, 90);
  expectEveryPointListedInOrder();
  // Turn start, then arc points at 19363, 24363, 28727, 34363, 38727,
  // 44363, 48727 between the old points.
  ASSERT_EQ(pointCount, 14);
  EXPECT_EQ(v2(TRK, 14), 50000.0f);
  EXPECT_NEAR(v2(Thdg, 14), 130.10705f, 1e-3f);
  for (int p = 4; p <= 14; ++p) EXPECT_GT(v2(Thdg, p), v2(Thdg, p - 1)) << p;
}

// A left turn inside the arc of a right turn: its start lies on the
// straight line from the point before it; the arc takes the heading of the
// point that follows (95, from the first turn); every point after its end
// goes straight on along 95 - 20.
TEST_F(TurnConstruction, OverlappingTurnsWorkOnTheSamePoints) {
  makeTrack(6);
  turn(15000, 50000, 30);
  EXPECT_EQ(v2(Thdg, 4), 95.0f);
  const int afterFirst = pointCount;
  const GeoPosition straightAt17000 =
      positionStep(v2(LAT, 3), v2(LONG, 3), v2(Thdg, 3), 17000.0f - v2(TRK, 3), 0.0f);
  turn(17000, 50000, -20);
  expectEveryPointListedInOrder();
  EXPECT_GT(pointCount, afterFirst + 1);
  EXPECT_EQ(v2(TRK, 4), 17000.0f);
  EXPECT_EQ(v2(Thdg, 4), 90.0f);
  EXPECT_EQ(v2(LAT, 4), straightAt17000.lat);
  EXPECT_EQ(v2(LONG, 4), straightAt17000.lon);
  // The point at 19363 lies 2363 ft on: a shortened step of 2.708 degrees.
  EXPECT_NEAR(v2(Thdg, 5), 92.29183f, 1e-4f);
  EXPECT_NEAR(v2(Thdg, pointCount), 75.0f, 1e-4f);
  // After the end of the second arc the track is straight: each point lies
  // its TRK difference along 75 degrees from the point before.
  int end = pointCount;
  while (v2(Thdg, end - 1) == v2(Thdg, pointCount)) --end;
  ASSERT_LT(end, pointCount);
  for (int p = end + 1; p <= pointCount; ++p) {
    const GeoPosition expected =
        positionStep(v2(LAT, p - 1), v2(LONG, p - 1), v2(Thdg, p - 1), v2(TRK, p) - v2(TRK, p - 1), 0.0f);
    EXPECT_EQ(v2(LAT, p), expected.lat) << p;
    EXPECT_EQ(v2(LONG, p), expected.lon) << p;
  }
}

// Inserted points move and interpolate the splay variants with the main
// path (unset values stay unset), and variant 4 is never touched.
TEST_F(TurnConstruction, InsertedPointsCarryTheSplayVariantsButNotVariant4) {
  makeTrack(6);
  for (int p = 1; p <= MAX_POINTS; ++p) {
    for (int q = 1; q <= QUANTITY_COUNT; ++q) {
      table(LeftSplay, q, p) = 1000.0f * static_cast<float>(q) + v2(TRK, p);
      table(WithoutDecrement, q, p) = 7.0f;
    }
  }
  turn(15000, 50000, 3);
  ASSERT_EQ(pointCount, 8);
  for (int q = 1; q <= QUANTITY_COUNT; ++q) {
    const float base = 1000.0f * static_cast<float>(q);
    EXPECT_EQ(table(LeftSplay, q, 3), base + 15000.0f) << q;
    EXPECT_NEAR(table(LeftSplay, q, 4), base + v2(TRK, 4), 0.01f) << q;
    EXPECT_EQ(table(LeftSplay, q, 5), base + 20000.0f) << q;
    EXPECT_EQ(table(LeftSplay, q, 8), base + 50000.0f) << q;
    EXPECT_EQ(table(RightSplay, q, 4), UNSET_VALUE) << q;
  }
  EXPECT_EQ(v2(Elev, 3), UNSET_VALUE);
  EXPECT_EQ(v2(Elev, 4), UNSET_VALUE);
  for (int p = 1; p <= MAX_POINTS; ++p)
    for (int q = 1; q <= QUANTITY_COUNT; ++q) ASSERT_EQ(table(WithoutDecrement, q, p), 7.0f);
}

TEST_F(TurnConstruction, HeadingsAreNotWrapped) {
  makeTrack(6, 10.0f);
  turn(15000, 50000, -30);
  expectEveryPointListedInOrder();
  EXPECT_NEAR(v2(Thdg, pointCount), -20.0f, 1e-4f);
}

// A turn that starts before the first point arcs from point 1, which stays
// where it is; no turn-start point is inserted.
TEST_F(TurnConstruction, TurnStartingBeforeTheFirstPointArcsFromPointOne) {
  for (float start : {-5000.0f, -INF}) {
    SCOPED_TRACE(start);
    makeTrack(6);
    const float lat1 = v2(LAT, 1), lon1 = v2(LONG, 1);
    turn(start, 50000, 10);
    expectEveryPointListedInOrder();
    ASSERT_EQ(pointCount, 8);
    EXPECT_EQ(v2(LAT, 1), lat1);
    EXPECT_EQ(v2(LONG, 1), lon1);
    EXPECT_EQ(v2(Thdg, 1), 90.0f);
    EXPECT_NEAR(v2(TRK, 2), 4363.323f, 0.01f);
    EXPECT_EQ(v2(Thdg, 2), 95.0f);
    EXPECT_NEAR(v2(TRK, 3), 8726.646f, 0.01f);
    EXPECT_EQ(v2(Thdg, 3), 100.0f);
    EXPECT_EQ(v2(TRK, 4), 10000.0f);
    EXPECT_EQ(v2(Thdg, 8), 100.0f);
  }
}

// A point whose TRK lies before the arc distance is reached by a
// shortened step of negative length, which turns the heading back.
TEST_F(TurnConstruction, StepBackwardsAlongTheTrackTurnsTheHeadingBack) {
  for (float change : {90.0f, -90.0f}) {
    SCOPED_TRACE(change);
    makeTrack(5);
    table(WithDecrement, TRK, 4) = 15000.0f;  // 0, 10000, 20000, 15000, 40000
    turn(5000, 100000, change);
    expectEveryPointListedInOrder();
    int back = 0;
    for (int p = 2; p <= pointCount; ++p)
      if (v2(TRK, p) == 15000.0f) back = p;
    ASSERT_GT(back, 0);
    const float turnedBack = v2(Thdg, back) - v2(Thdg, back - 1);
    // 5000 ft back on a 100000 ft radius: 2.8648 degrees against the turn.
    EXPECT_NEAR(turnedBack, change > 0 ? -2.8647890f : 2.8647890f, 1e-4f);
  }
}

struct StopCase {
  const char* what;
  int points;
  float start, radius, change;
};

// A turn that needs point 201 stops the run before it writes past the table.
TEST_F(TurnConstruction, TurnNeedingPoint201StopsTheRun) {
  const StopCase cases[] = {
      {"turn start fits, first arc point does not", 199, 15000, 50000, 10},
      {"table already full", 200, 15000, 50000, 10},
      {"400 steps of 87 ft on a 1000 ft radius", 6, 15000, 1000, 1.0e6f},
      {"radius so small that the steps do not advance", 6, 15000, 1.0e-30f, 1.0e6f},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.what);
    makeTrack(c.points);
    try {
      turn(c.start, c.radius, c.change);
      ADD_FAILURE() << "no stop";
    } catch (const RunStop& stop) {
      ASSERT_EQ(stop.messages.size(), 2u);
      EXPECT_EQ(stop.messages[0], "ERROR - Turn construction needs more than 200 track points.");
      EXPECT_EQ(stop.messages[1].rfind("        Re-Start, and reduce", 0), 0u);
    }
    EXPECT_EQ(pointCount, MAX_POINTS);
  }
}

// A turn that has to fly an arc with a radius that is not a positive number
// stops the run before it changes the table.
TEST_F(TurnConstruction, UnusableRadiusStopsTheRun) {
  for (float radius : {0.0f, -0.0f, -50000.0f, NaN, INF}) {
    SCOPED_TRACE(radius);
    makeTrack(6);
    const TrackTable before = table;
    try {
      turn(15000, radius, 30);
      ADD_FAILURE() << "no stop";
    } catch (const RunStop& stop) {
      ASSERT_EQ(stop.messages.size(), 2u);
      EXPECT_EQ(stop.messages[0], "ERROR - Turn RADIUS must be a number greater than 0 ft.");
      EXPECT_EQ(stop.messages[1],
                "        Re-Start, and correct the radius of the turn starting at 15000.0 ft.");
    }
    EXPECT_EQ(pointCount, 6);
    EXPECT_TRUE(sameTables(table, before));
    EXPECT_EQ(listed, (std::vector<int>{1, 2}));
  }
}

struct FinishCase {
  const char* what;
  float start, radius, change;
  int expectedCount;
  float lastHeading;
};

// Extreme but usable values: the walk ends, every point listed once, no
// value that is not a number.
TEST_F(TurnConstruction, ExtremeTurnValuesFinishTheWalk) {
  const FinishCase cases[] = {
      // Every step is shortened to the next point by an angle too small to
      // change the heading: a straight track.
      {"huge radius", 15000, 1.0e30f, 90, 7, 90.0f},
      // Zero-length steps: 18 arc points on the turn start, then straight.
      {"tiny radius", 15000, 1.0e-30f, 90, 25, 180.0f},
      // Never finished: the arc runs to the end of the track (40.1 deg).
      {"infinite heading change", 15000, 50000, INF, 14, 130.10705f},
      {"minus infinite heading change", 15000, 50000, -INF, 14, 49.89295f},
  };
  for (const FinishCase& c : cases) {
    SCOPED_TRACE(c.what);
    makeTrack(6);
    turn(c.start, c.radius, c.change);
    expectEveryPointListedInOrder();
    expectNoNaNOnThePath();
    EXPECT_EQ(pointCount, c.expectedCount);
    EXPECT_NEAR(v2(Thdg, pointCount), c.lastHeading, 1e-3f);
    EXPECT_EQ(v2(TRK, pointCount), 50000.0f);
  }
}

}  // namespace
}  // namespace orvek
