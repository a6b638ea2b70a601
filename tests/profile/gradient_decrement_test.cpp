#include "profile/gradient_decrement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "geometry/position_step.h"
#include "profile_table.h"

namespace orvek {
namespace {

using test::PlannedPoint;
using test::plannedTable;

constexpr int LEVEL_PROTECTING = 0;
constexpr int DECREMENT_EVERYWHERE = 1;

std::array<TurnSpec, MAX_TURNS> turnsStartingAt(float start1, float decrement1,
                                                float radius1 = 51000.0f,
                                                float headingChange1 = 90.0f) {
  std::array<TurnSpec, MAX_TURNS> turns{};
  turns[0] = {start1, radius1, headingChange1, decrement1};
  turns[1] = {1.0e9f, 47000.0f, 175.0f, 1.1f};
  turns[2] = {1.0e9f, 39250.0f, 30.0f, 1.1f};
  return turns;
}

float palt(const TrackTable& table, int p) { return table(WithDecrement, Palt, p); }
float trk(const TrackTable& table, int p) { return table(WithDecrement, TRK, p); }
float minutes(const TrackTable& table, int p) { return table(WithDecrement, Time, p); }

// The profile of the sample run before any point is inserted: level at
// 29000, descent to a level stretch at 17000, descent to 10000 and level.
std::vector<PlannedPoint> sampleProfile(float heading3) {
  return {{0.0f, 29000.0f, 0.0f, 172.69f},      {25951.0f, 29000.0f, 0.6f, 172.69f},
          {119377.0f, 17000.0f, 3.4f, heading3}, {321798.0f, 17000.0f, 10.0f, heading3},
          {368510.0f, 10000.0f, 11.5f, heading3}, {617643.0f, 10000.0f, 19.6f, heading3}};
}

TEST(GradientDecrement, FewerThanTwoPointsChangeNothing) {
  for (int mode : {LEVEL_PROTECTING, DECREMENT_EVERYWHERE}) {
    for (int pointCount : {0, 1}) {
      TrackTable table = plannedTable({{0.0f, 10000.0f, 0.0f, 0.0f},
                                       {10000.0f, 10000.0f, 1.0f, 90.0f}});
      const TrackTable before = table;
      applyTurningGradientDecrement(table, pointCount, turnsStartingAt(0.0f, 50.0f),
                                    1, mode);
      for (int q = LAT; q <= Time; ++q) {
        for (int p = 1; p <= 2; ++p) EXPECT_EQ(table(WithDecrement, q, p),
                                               before(WithDecrement, q, p));
      }
    }
  }
}

// Headings that differ without a turn having started (0 at point 1, 360 at
// point 2 after the normalisation) cost nothing: the profile and the times
// stay as planned.  The planned gradient -0.1 rounds back to whole feet here.
TEST(GradientDecrement, NoDecrementBeforeAnyTurnHasStarted) {
  struct Case {
    int turnCount;
    float turnStart;
    int mode;
  };
  const Case cases[] = {{0, 0.0f, LEVEL_PROTECTING},    {0, 0.0f, DECREMENT_EVERYWHERE},
                        {-1, 0.0f, DECREMENT_EVERYWHERE}, {1, 50000.0f, LEVEL_PROTECTING},
                        {1, 50000.0f, DECREMENT_EVERYWHERE}};
  for (const Case& c : cases) {
    TrackTable table = plannedTable({{0.0f, 29000.0f, 0.0f, 0.0f},
                                     {10000.0f, 28000.0f, 1.0f, 360.0f},
                                     {20000.0f, 27000.0f, 2.0f, 0.0f}});
    applyTurningGradientDecrement(table, 3, turnsStartingAt(c.turnStart, 50.0f),
                                  c.turnCount, c.mode);
    EXPECT_EQ(palt(table, 2), 28000.0f) << c.turnCount << " " << c.mode;
    EXPECT_EQ(palt(table, 3), 27000.0f) << c.turnCount << " " << c.mode;
    EXPECT_EQ(minutes(table, 2), 1.0f);
    EXPECT_EQ(minutes(table, 3), 2.0f);
    EXPECT_EQ(table(WithDecrement, Thdg, 2), 360.0f);
  }
}

// A turn that starts exactly at point 2 has not started before it: point 2
// keeps the planned gradient, point 3 loses 1 % of its 10000 ft step.
TEST(GradientDecrement, ATurnStartingOnAPointBeginsAfterIt) {
  for (int mode : {LEVEL_PROTECTING, DECREMENT_EVERYWHERE}) {
    TrackTable table = plannedTable({{0.0f, 20000.0f, 0.0f, 100.0f},
                                     {10000.0f, 19000.0f, 1.0f, 105.0f},
                                     {20000.0f, 18000.0f, 2.0f, 110.0f}});
    applyTurningGradientDecrement(table, 3, turnsStartingAt(10000.0f, 1.0f), 1, mode);
    EXPECT_EQ(palt(table, 2), 19000.0f) << mode;
    EXPECT_EQ(palt(table, 3), 17900.0f) << mode;
  }
}

// The turn number is the highest-numbered turn started before the point; a
// point after turn 2 has started pays turn 2's decrement.
TEST(GradientDecrement, TheLatestStartedTurnSetsTheDecrement) {
  std::array<TurnSpec, MAX_TURNS> turns{};
  turns[0] = {0.0f, 51000.0f, 90.0f, 1.0f};
  turns[1] = {15000.0f, 47000.0f, 90.0f, 2.0f};
  turns[2] = {25000.0f, 39250.0f, 30.0f, 4.0f};
  for (int turnCount : {2, 3, 7}) {
    TrackTable table = plannedTable({{0.0f, 20000.0f, 0.0f, 100.0f},
                                     {10000.0f, 20000.0f, 1.0f, 105.0f},
                                     {20000.0f, 20000.0f, 2.0f, 110.0f},
                                     {30000.0f, 20000.0f, 3.0f, 115.0f}});
    applyTurningGradientDecrement(table, 4, turns, turnCount, DECREMENT_EVERYWHERE);
    EXPECT_EQ(palt(table, 2), 19900.0f);
    EXPECT_EQ(palt(table, 3), 19700.0f);
    EXPECT_EQ(palt(table, 4), turnCount == 2 ? 19500.0f : 19300.0f) << turnCount;
  }
}

// Decrement everywhere: a level stretch of 10000 ft flown in a turn with a
// decrement of 1.1 ends 110 ft lower, and every later point stays 110 ft
// below its plan.  Protecting the levels, the same stretch keeps its
// altitude and so does the rest.
TEST(GradientDecrement, ALevelStretchInATurnLosesTheDecrementUnlessProtected) {
  struct Case {
    int mode;
    float expected[5];
  };
  const Case cases[] = {
      {DECREMENT_EVERYWHERE, {10000.0f, 9945.0f, 9890.0f, 8890.0f, 8890.0f}},
      {LEVEL_PROTECTING, {10000.0f, 10000.0f, 10000.0f, 9000.0f, 9000.0f}},
  };
  for (const Case& c : cases) {
    TrackTable table = plannedTable({{0.0f, 10000.0f, 0.0f, 90.0f},
                                     {5000.0f, 10000.0f, 1.0f, 95.0f},
                                     {10000.0f, 10000.0f, 2.0f, 100.0f},
                                     {20000.0f, 9000.0f, 4.0f, 100.0f},
                                     {30000.0f, 9000.0f, 6.0f, 100.0f}});
    applyTurningGradientDecrement(table, 5, turnsStartingAt(0.0f, 1.1f), 1, c.mode);
    for (int p = 1; p <= 5; ++p) EXPECT_EQ(palt(table, p), c.expected[p - 1]) << c.mode << " " << p;
  }
}

// Each step takes its planned duration times its new slant length over its
// planned one: a 5000 ft level step that loses 55 ft takes
// sqrt(5000^2 + 55^2) / 5000 of its minute, a step whose slant is unchanged
// keeps its duration exactly.
TEST(GradientDecrement, TimeScalesWithTheSlantLengthOfTheStep) {
  TrackTable table = plannedTable({{0.0f, 10000.0f, 0.0f, 90.0f},
                                   {5000.0f, 10000.0f, 1.0f, 95.0f},
                                   {10000.0f, 10000.0f, 2.0f, 100.0f},
                                   {20000.0f, 9000.0f, 4.0f, 100.0f}});
  applyTurningGradientDecrement(table, 4, turnsStartingAt(0.0f, 1.1f), 1,
                                DECREMENT_EVERYWHERE);
  const double stretched = std::sqrt(5000.0 * 5000.0 + 55.0 * 55.0) / 5000.0;
  EXPECT_NEAR(minutes(table, 2), stretched, 2e-7);
  EXPECT_NEAR(minutes(table, 3), 2.0 * stretched, 4e-7);
  // The straight descent has the same slant as planned: 2 more minutes.
  EXPECT_EQ(minutes(table, 4), minutes(table, 3) + 2.0f);
}

// Level protecting, the sample profile with a turn in the descent from
// point 2 to point 3: the level stretches give the floors 29000 (to point
// 2), 17000 (to point 4) and 10000 (to point 6).  Point 2 is level and
// keeps 29000; point 3 never ends below 17000, however steep the decrement
// makes the descent: it is moved back to where the descent reaches 17000.
TEST(GradientDecrement, ADescentStopsAtTheNextLevelOffAltitude) {
  const float decrements[] = {1.1f, 5.0f, 20.0f, 100.0f};
  for (float decrement : decrements) {
    TrackTable table = plannedTable(sampleProfile(167.69f), -0.03008f, -78.512139f);
    applyTurningGradientDecrement(table, 6, turnsStartingAt(28200.0f, decrement), 1,
                                  LEVEL_PROTECTING);
    EXPECT_EQ(palt(table, 2), 29000.0f);
    EXPECT_EQ(palt(table, 3), 17000.0f) << decrement;
    // Where a straight descent at the decremented gradient meets 17000 ft.
    const double gradient = -12000.0 / 93426.0 - double(decrement) / 100.0;
    const double crossing = 25951.0 + -12000.0 / gradient;
    EXPECT_NEAR(trk(table, 3), crossing, 0.05) << decrement;
    // Its slant is shorter than planned, and so is its duration.
    const double slant = std::hypot(crossing - 25951.0, 12000.0);
    const double planned = std::hypot(93426.0, 12000.0);
    EXPECT_NEAR(minutes(table, 3), 0.6 + slant / planned * 2.8, 1e-5) << decrement;
    // The level stretch that follows keeps its altitude, and the rest of its
    // length takes proportionally longer.
    EXPECT_EQ(palt(table, 4), 17000.0f);
    EXPECT_NEAR(minutes(table, 4) - minutes(table, 3),
                (321798.0 - crossing) / (321798.0 - 119377.0) * 6.6, 1e-4);
  }
}

// With no decrement the sample descent ends on its level-off altitude
// (up to the rounding of gradient times step) and stays where it was.
TEST(GradientDecrement, WithoutDecrementTheLevelsAreMetWhereTheyArePlanned) {
  TrackTable table = plannedTable(sampleProfile(167.69f), -0.03008f, -78.512139f);
  applyTurningGradientDecrement(table, 6, turnsStartingAt(28200.0f, 0.0f), 1,
                                LEVEL_PROTECTING);
  EXPECT_EQ(palt(table, 3), 17000.0f);
  EXPECT_NEAR(trk(table, 3), 119377.0f, 0.05);
  EXPECT_EQ(palt(table, 6), 10000.0f);
  EXPECT_NEAR(trk(table, 5), 368510.0f, 0.05);
}

// Without any level stretch the floor is 0 ft: a point that the decrement
// takes below the ground is moved back to where the path reaches 0 ft.
TEST(GradientDecrement, WithoutLevelStretchesTheFloorIsTheGround) {
  TrackTable table = plannedTable({{0.0f, 1000.0f, 0.0f, 90.0f},
                                   {10000.0f, 0.0f, 2.0f, 95.0f}});
  applyTurningGradientDecrement(table, 2, turnsStartingAt(0.0f, 1.0f), 1,
                                LEVEL_PROTECTING);
  EXPECT_EQ(palt(table, 2), 0.0f);
  EXPECT_NEAR(trk(table, 2), 1000.0 / 0.11, 0.01);
  EXPECT_NEAR(minutes(table, 2),
              std::hypot(1000.0 / 0.11, 1000.0) / std::hypot(10000.0, 1000.0) * 2.0,
              1e-6);
}

// Beyond the last level stretch there is no floor at all, not even the
// ground.
TEST(GradientDecrement, AfterTheLastLevelStretchThereIsNoFloor) {
  TrackTable table = plannedTable({{0.0f, 10000.0f, 0.0f, 90.0f},
                                   {10000.0f, 10000.0f, 1.0f, 90.0f},
                                   {20000.0f, 500.0f, 2.0f, 95.0f}});
  applyTurningGradientDecrement(table, 3, turnsStartingAt(0.0f, 10.0f), 1,
                                LEVEL_PROTECTING);
  EXPECT_EQ(palt(table, 3), -500.0f);
  EXPECT_EQ(trk(table, 3), 20000.0f);
}

// A climb from 10000 ft through 13500 ft at point 2 to a level stretch at
// 17000 ft from point 3 on: point 2 lies below that floor and is moved
// forward along its leg to where the climb reaches 17000 ft, twice as far
// and twice as long; point 3 then has a step of length 0 and keeps 17000 ft
// and the time of point 2; the level flight after it keeps its duration.
TEST(GradientDecrement, AClimbBelowTheNextLevelIsMovedForwardOntoIt) {
  TrackTable table = plannedTable({{0.0f, 10000.0f, 0.0f, 45.0f},
                                   {10000.0f, 13500.0f, 2.0f, 45.0f},
                                   {20000.0f, 17000.0f, 4.0f, 45.0f},
                                   {30000.0f, 17000.0f, 6.0f, 45.0f}},
                                  10.0f, 20.0f);
  applyTurningGradientDecrement(table, 4, turnsStartingAt(1.0e9f, 1.1f), 1,
                                LEVEL_PROTECTING);
  const GeoPosition twice = positionStep(10.0f, 20.0f, 45.0f, 20000.0f, 0.0f);
  EXPECT_EQ(trk(table, 2), 20000.0f);
  EXPECT_EQ(palt(table, 2), 17000.0f);
  EXPECT_EQ(minutes(table, 2), 4.0f);
  EXPECT_EQ(table(WithDecrement, LAT, 2), twice.lat);
  EXPECT_EQ(table(WithDecrement, LONG, 2), twice.lon);
  EXPECT_EQ(table(WithDecrement, Thdg, 2), 45.0f);
  EXPECT_EQ(trk(table, 3), 20000.0f);
  EXPECT_EQ(palt(table, 3), 17000.0f);
  EXPECT_EQ(minutes(table, 3), 4.0f);
  EXPECT_EQ(palt(table, 4), 17000.0f);
  EXPECT_EQ(minutes(table, 4), 6.0f);
}

// A point moved back inside a left turn lands on the arc of that turn: at
// the turn's radius from its centre, left of the straight leg, with the
// heading turned left by the arc angle of its new step.
TEST(GradientDecrement, APointMovedBackInALeftTurnLiesOnTheArc) {
  constexpr float radius = 51000.0f;
  TrackTable table = plannedTable(sampleProfile(167.69f), -0.03008f, -78.512139f);
  applyTurningGradientDecrement(table, 6, turnsStartingAt(0.0f, 1.1f, radius, -105.0f),
                                1, LEVEL_PROTECTING);
  const float lat2 = table(WithDecrement, LAT, 2);
  const float lon2 = table(WithDecrement, LONG, 2);
  const float heading2 = table(WithDecrement, Thdg, 2);
  const GeoPosition centre = positionStep(lat2, lon2, heading2, 0.0f, -radius);
  // Near the equator a degree of longitude is as long as one of latitude to
  // well within a foot over these distances.
  const double feetPerDegLat = 60.0 * double(FEET_PER_NM);
  const double feetPerDegLon = 60.0 * double(minuteOfLongitude(lat2));
  const double north = double(table(WithDecrement, LAT, 3) - centre.lat) * feetPerDegLat;
  const double east = double(table(WithDecrement, LONG, 3) - centre.lon) * feetPerDegLon;
  EXPECT_NEAR(std::hypot(north, east), double(radius), 2.0);

  const double arcFeet = trk(table, 3) - trk(table, 2);
  const double arcDeg = arcFeet / double(radius) * 180.0 / M_PI;
  EXPECT_NEAR(table(WithDecrement, Thdg, 3), double(heading2) - arcDeg, 1e-3);
  EXPECT_GT(arcDeg, 90.0);  // well round the turn: clearly not a straight move
}

// A right turn bends the other way: the heading grows by the arc angle.
TEST(GradientDecrement, APointMovedBackInARightTurnTurnsRight) {
  constexpr float radius = 51000.0f;
  TrackTable table = plannedTable(sampleProfile(177.69f), -0.03008f, -78.512139f);
  applyTurningGradientDecrement(table, 6, turnsStartingAt(0.0f, 1.1f, radius, 105.0f),
                                1, LEVEL_PROTECTING);
  const double arcDeg = double(trk(table, 3) - trk(table, 2)) / double(radius) * 180.0 / M_PI;
  EXPECT_NEAR(table(WithDecrement, Thdg, 3), 172.69 + arcDeg, 1e-3);
}

// A planned step of no length has no gradient and no slant: its point takes
// the altitude and the time of the point before; the next step continues
// from there with its own planned gradient.
TEST(GradientDecrement, APlannedStepOfNoLengthRepeatsThePointBefore) {
  for (int mode : {LEVEL_PROTECTING, DECREMENT_EVERYWHERE}) {
    TrackTable table = plannedTable({{0.0f, 20000.0f, 0.0f, 90.0f},
                                     {10000.0f, 19000.0f, 1.0f, 90.0f},
                                     {10000.0f, 18500.0f, 1.5f, 90.0f},
                                     {20000.0f, 17500.0f, 2.5f, 90.0f}});
    applyTurningGradientDecrement(table, 4, turnsStartingAt(1.0e9f, 1.1f), 1, mode);
    EXPECT_EQ(palt(table, 3), 19000.0f) << mode;
    EXPECT_EQ(minutes(table, 3), 1.0f) << mode;
    EXPECT_EQ(palt(table, 4), 18000.0f) << mode;
    EXPECT_EQ(minutes(table, 4), 2.0f) << mode;
    EXPECT_TRUE(test::allFinite(table, WithDecrement, 4));
  }
}

// The turn test still runs on a step of no length: the turn that starts
// before point 3 is the current turn at point 4, whose track distance lies
// before that start.
TEST(GradientDecrement, TheTurnTestRunsOnAStepOfNoLength) {
  TrackTable table = plannedTable({{0.0f, 20000.0f, 0.0f, 90.0f},
                                   {20000.0f, 20000.0f, 1.0f, 90.0f},
                                   {20000.0f, 20000.0f, 1.0f, 95.0f},
                                   {10000.0f, 20000.0f, 2.0f, 100.0f}});
  applyTurningGradientDecrement(table, 4, turnsStartingAt(15000.0f, 1.0f), 1,
                                DECREMENT_EVERYWHERE);
  EXPECT_EQ(palt(table, 3), 20000.0f);
  EXPECT_EQ(palt(table, 4), 20100.0f);  // -10000 ft of track at -1 %
}

// A point below its floor whose step cannot reach the floor stays where it
// is, position and track distance: a climb that the decrement exactly
// cancels (0.3 - 30 %: slope 0), a climb so slight that it would reach the
// floor only beyond any float distance, and a current step of no length
// (the main path's track distances no longer those planned).
TEST(GradientDecrement, APointThatCannotReachItsFloorStays) {
  struct StaysCase {
    const char* what;
    std::vector<PlannedPoint> planned;
    float currentTrk3;  // TRK of point 3 of the main path before the step; 0: as planned
    float turnStart;
    float decrement;
    int point;  // the point that stays
    float paltLow, paltHigh;
    float trkFeet;
  };
  const StaysCase cases[] = {
      {"slope 0",
       {{0.0f, 5000.0f, 0.0f, 90.0f}, {10000.0f, 5000.0f, 1.0f, 90.0f},
        {20000.0f, 8000.0f, 2.0f, 95.0f}, {30000.0f, 8000.0f, 3.0f, 95.0f}},
       0.0f, 0.0f, 30.0f, 3, 5000.0f, 5000.0f, 20000.0f},
      {"slope too slight",
       {{0.0f, 0.0f, 0.0f, 90.0f}, {100.0f, 1.0e-33f, 1.0f, 90.0f},
        {20000.0f, 29000.0f, 2.0f, 90.0f}, {30000.0f, 29000.0f, 3.0f, 90.0f}},
       0.0f, 1.0e9f, 1.1f, 2, std::nextafter(0.0f, 1.0f), 1.0e-32f, 100.0f},
      {"step of no length",
       {{0.0f, 100.0f, 0.0f, 90.0f}, {10000.0f, 100.0f, 1.0f, 90.0f},
        {20000.0f, 500.0f, 2.0f, 90.0f}, {30000.0f, 500.0f, 3.0f, 90.0f}},
       10000.0f, 1.0e9f, 1.1f, 3, 100.0f, 100.0f, 10000.0f},
  };
  for (const StaysCase& c : cases) {
    TrackTable table = plannedTable(c.planned);
    if (c.currentTrk3 != 0.0f) table(WithDecrement, TRK, 3) = c.currentTrk3;
    const TrackTable before = table;
    applyTurningGradientDecrement(table, 4, turnsStartingAt(c.turnStart, c.decrement), 1,
                                  LEVEL_PROTECTING);
    EXPECT_GE(palt(table, c.point), c.paltLow) << c.what;
    EXPECT_LE(palt(table, c.point), c.paltHigh) << c.what;
    EXPECT_EQ(trk(table, c.point), c.trkFeet) << c.what;
    EXPECT_EQ(table(WithDecrement, LAT, c.point), before(WithDecrement, LAT, c.point)) << c.what;
    EXPECT_EQ(table(WithDecrement, LONG, c.point), before(WithDecrement, LONG, c.point))
        << c.what;
    EXPECT_TRUE(test::allFinite(table, WithDecrement, 4)) << c.what;
  }
}

// A planned step so short that its squares vanish in single precision keeps
// its planned duration instead of dividing by zero.
TEST(GradientDecrement, APlannedStepTooShortToDivideByKeepsItsDuration) {
  for (int mode : {LEVEL_PROTECTING, DECREMENT_EVERYWHERE}) {
    TrackTable tiny = plannedTable({{0.0f, 1000.0f, 0.0f, 90.0f},
                                    {1.0e-30f, 1000.0f, 0.5f, 90.0f}});
    applyTurningGradientDecrement(tiny, 2, turnsStartingAt(1.0e9f, 1.1f), 1, mode);
    EXPECT_EQ(minutes(tiny, 2), 0.5f) << mode;
    EXPECT_EQ(palt(tiny, 2), 1000.0f) << mode;
  }
}

// A turn of radius 0 is a corner: a point moved inside it goes straight
// along the heading of the point before, rather than by an infinite angle.
TEST(GradientDecrement, APointMovedInATurnOfRadiusZeroMovesStraight) {
  TrackTable table = plannedTable(sampleProfile(167.69f), -0.03008f, -78.512139f);
  applyTurningGradientDecrement(table, 6, turnsStartingAt(0.0f, 1.1f, 0.0f, -105.0f),
                                1, LEVEL_PROTECTING);
  EXPECT_TRUE(test::allFinite(table, WithDecrement, 6));
  EXPECT_EQ(palt(table, 3), 17000.0f);
  const GeoPosition straight =
      positionStep(table(WithDecrement, LAT, 2), table(WithDecrement, LONG, 2),
                   172.69f, trk(table, 3) - trk(table, 2), 0.0f);
  EXPECT_NEAR(table(WithDecrement, LAT, 3), straight.lat, 1e-6);
  EXPECT_NEAR(table(WithDecrement, LONG, 3), straight.lon, 1e-6);
  EXPECT_EQ(table(WithDecrement, Thdg, 3), 172.69f);
}

// The planned path is only read.
TEST(GradientDecrement, ThePlannedPathIsNotChanged) {
  for (int mode : {LEVEL_PROTECTING, DECREMENT_EVERYWHERE}) {
    TrackTable table = plannedTable(sampleProfile(167.69f), -0.03008f, -78.512139f);
    const TrackTable before = table;
    applyTurningGradientDecrement(table, 6, turnsStartingAt(0.0f, 5.0f), 1, mode);
    for (int p = 1; p <= 6; ++p) {
      for (int q = LAT; q <= Time; ++q) {
        EXPECT_EQ(table(WithoutDecrement, q, p), before(WithoutDecrement, q, p));
        EXPECT_EQ(table(LeftSplay, q, p), UNSET_VALUE);
      }
    }
    for (int q = LAT; q <= Time; ++q) {
      EXPECT_EQ(table(WithDecrement, q, 1), before(WithDecrement, q, 1));
    }
  }
}

// Profiles of arbitrary shape (climbs, descents, level stretches, repeated
// track distances, track going back, turns of any radius including 0) never
// make a value undefined or infinite.
TEST(GradientDecrement, ArbitraryProfilesStayFinite) {
  std::mt19937 random(20240517u);
  std::uniform_int_distribution<int> pick(0, 9);
  std::uniform_real_distribution<float> altitude(-2000.0f, 40000.0f);
  std::uniform_real_distribution<float> angle(-200.0f, 200.0f);
  const float radii[] = {0.0f, 1.0f, 51000.0f, -30000.0f};
  for (int run = 0; run < 400; ++run) {
    std::vector<PlannedPoint> points;
    float track = 0.0f;
    float alt = altitude(random);
    float heading = angle(random);
    float time = 0.0f;
    const int count = 2 + pick(random) * 3;
    for (int p = 1; p <= count; ++p) {
      const int kind = pick(random);
      if (p > 1) {
        if (kind >= 2) track += 1000.0f * static_cast<float>(pick(random) + 1);
        if (kind == 1) track -= 3000.0f;
        if (kind >= 5) alt = static_cast<float>(pick(random)) * 4000.0f;
        if (kind == 3 || kind == 4) heading += angle(random) / 10.0f;
        time += 0.5f;
      }
      points.push_back({track, alt, time, heading});
    }
    std::array<TurnSpec, MAX_TURNS> turns{};
    for (auto& turn : turns) {
      turn = {static_cast<float>(pick(random)) * 2000.0f, radii[pick(random) % 4],
              angle(random), static_cast<float>(pick(random)) * 5.0f};
    }
    for (int mode : {LEVEL_PROTECTING, DECREMENT_EVERYWHERE}) {
      TrackTable table = plannedTable(points, 45.0f, 7.0f);
      applyTurningGradientDecrement(table, count, turns, 3, mode);
      EXPECT_TRUE(test::allFinite(table, WithDecrement, count)) << run << " " << mode;
    }
  }
}

}  // namespace
}  // namespace orvek

namespace orvek {
namespace {

// A staircase of twelve level stretches, descending 2000 ft between them,
// flown in one long turn with a steep decrement: every descent stops at the
// next level-off altitude, and every level stretch keeps its altitude.
TEST(GradientDecrement, EveryLevelStretchOfALongStaircaseIsProtected) {
  std::vector<PlannedPoint> points;
  float heading = 90.0f;
  for (int stretch = 0; stretch < 12; ++stretch) {
    const float altitude = 30000.0f - 2000.0f * static_cast<float>(stretch);
    for (int i = 0; i < 2; ++i) {
      const float index = static_cast<float>(points.size());
      points.push_back({index * 10000.0f, altitude, index, heading});
      heading += 1.0f;
    }
  }
  const int count = static_cast<int>(points.size());
  TrackTable table = plannedTable(points, 45.0f, 7.0f);
  applyTurningGradientDecrement(table, count, turnsStartingAt(0.0f, 10.0f), 1,
                                LEVEL_PROTECTING);
  for (int p = 1; p <= count; ++p) {
    EXPECT_EQ(palt(table, p), points[p - 1].altitudeFeet) << p;
  }
}

}  // namespace
}  // namespace orvek
