// The record of how the main path's positions were made: it changes no
// position, holds every call that made one, each exactly as made, and is
// kept only in the record the computation was given.
#include "geometry/position_record.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <set>
#include <utility>

#include "geometry/initial_track.h"
#include "geometry/turn_construction.h"
#include "sample_turn_specs.h"

namespace orvek {
namespace {

using testing::SAMPLE_TURNS;

// The sample track with its three turns, its steps recorded into `record`
// unless it is null; returns the point count.
int buildSampleRoute(TrackTable& table, PositionRecord* record = nullptr) {
  table.reset();
  const float rows[][3] = {{0.0f, 29000.0f, 0.0f},      {25951.0f, 29000.0f, 0.6f},
                           {119377.0f, 17000.0f, 3.4f}, {321798.0f, 17000.0f, 10.0f},
                           {368510.0f, 10000.0f, 11.5f}, {617643.0f, 10000.0f, 19.6f}};
  int pointCount = 0;
  for (const auto& row : rows) {
    ++pointCount;
    table(WithDecrement, TRK, pointCount) = row[0];
    table(WithDecrement, Palt, pointCount) = row[1];
    table(WithDecrement, Time, pointCount) = row[2];
  }
  buildInitialTrack(table, pointCount, -0.030080f, -78.512139f, 172.69f, record);
  for (const TurnSpec& turn : SAMPLE_TURNS) {
    constructTurn(table, pointCount, turn, TURN_HEADING_STEP, nullptr, record);
  }
  return pointCount;
}

std::pair<std::uint32_t, std::uint32_t> bitsOf(float lat, float lon) {
  return {std::bit_cast<std::uint32_t>(lat), std::bit_cast<std::uint32_t>(lon)};
}

TEST(PositionRecord, RecordingChangesNoValueOfTheTable) {
  TrackTable plain;
  const int plainCount = buildSampleRoute(plain);
  TrackTable recorded;
  PositionRecord record;
  const int recordedCount = buildSampleRoute(recorded, &record);
  ASSERT_EQ(recordedCount, plainCount);
  for (int p = 1; p <= MAX_POINTS; ++p) {
    for (int v = LeftSplay; v <= WithoutDecrement; ++v) {
      for (int q = LAT; q <= Time; ++q) {
        ASSERT_EQ(std::bit_cast<std::uint32_t>(recorded(v, q, p)),
                  std::bit_cast<std::uint32_t>(plain(v, q, p)))
            << "variant " << v << ", quantity " << q << ", point " << p;
      }
    }
  }
  EXPECT_FALSE(record.steps.empty());
}

// Every call starts from the start or from a position an earlier call made,
// made exactly what the position step makes of its values, and every
// position of the finished main path is the start or made by a call.
TEST(PositionRecord, EveryPositionIsMadeByARecordedCallFromAnEarlierOne) {
  TrackTable table;
  PositionRecord record;
  const int pointCount = buildSampleRoute(table, &record);
  std::set<std::pair<std::uint32_t, std::uint32_t>> made = {
      bitsOf(table(WithDecrement, LAT, 1), table(WithDecrement, LONG, 1))};
  for (std::size_t i = 0; i < record.steps.size(); ++i) {
    const RecordedPositionStep& step = record.steps[i];
    EXPECT_TRUE(made.contains(bitsOf(step.fromLatDeg, step.fromLonDeg))) << "call " << i;
    const GeoPosition again = positionStep(step.fromLatDeg, step.fromLonDeg, step.headingDeg,
                                           step.alongFeet, step.crossFeet);
    EXPECT_EQ(bitsOf(again.lat, again.lon), bitsOf(step.toLatDeg, step.toLonDeg)) << "call " << i;
    made.insert(bitsOf(step.toLatDeg, step.toLonDeg));
  }
  for (int p = 1; p <= pointCount; ++p) {
    EXPECT_TRUE(made.contains(bitsOf(table(WithDecrement, LAT, p), table(WithDecrement, LONG, p))))
        << "point " << p;
  }
}

// Each call goes into the record it names, in order, and a call without a
// record goes nowhere.
TEST(PositionRecord, EachCallGoesIntoTheRecordItIsGivenAndNoneWithoutOne) {
  PositionRecord first;
  PositionRecord second;
  const GeoPosition to{1.0f, 2.0f};
  recordPositionStep(nullptr, 0.0f, 0.0f, 90.0f, 100.0f, 0.0f, to);  // no record: dropped
  recordPositionStep(&first, 0.0f, 0.0f, 90.0f, 200.0f, 0.0f, to);
  recordPositionStep(&second, 0.0f, 0.0f, 90.0f, 300.0f, 0.0f, to);
  recordPositionStep(&first, 0.0f, 0.0f, 90.0f, 400.0f, 0.0f, to);
  ASSERT_EQ(first.steps.size(), 2u);
  EXPECT_EQ(first.steps[0].alongFeet, 200.0f);
  EXPECT_EQ(first.steps[1].alongFeet, 400.0f);
  ASSERT_EQ(second.steps.size(), 1u);
  EXPECT_EQ(second.steps[0].alongFeet, 300.0f);
}

// A route computed without a record leaves the record of another route
// as it was.
TEST(PositionRecord, ARouteWithoutARecordAddsToNone) {
  TrackTable table;
  PositionRecord record;
  buildSampleRoute(table, &record);
  const std::size_t steps = record.steps.size();
  buildSampleRoute(table);
  EXPECT_EQ(record.steps.size(), steps);
}

}  // namespace
}  // namespace orvek
