// What the vertical corrections add to the record of how the main path's
// positions were made: the floor test's moves, and the positions just
// before the wind moves them.
#include "geometry/position_record.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "profile/gradient_decrement.h"
#include "profile/wind_drift.h"
#include "profile_table.h"

namespace orvek {
namespace {

using test::plannedTable;

std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }

// The sample profile with a left turn from the start in the descent from
// point 2 to point 3: point 3 falls below the floor of 17000 ft and is
// moved back onto the arc of the turn from point 2.
TEST(PositionRecord, TheFloorTestsMoveIsRecordedFromThePointBefore) {
  TrackTable table = plannedTable({{0.0f, 29000.0f, 0.0f, 172.69f},
                                   {25951.0f, 29000.0f, 0.6f, 172.69f},
                                   {119377.0f, 17000.0f, 3.4f, 167.69f},
                                   {321798.0f, 17000.0f, 10.0f, 167.69f}},
                                  -0.03008f, -78.512139f);
  std::array<TurnSpec, MAX_TURNS> turns{};
  turns[0] = {0.0f, 51000.0f, -105.0f, 1.1f};
  PositionRecord record;
  applyTurningGradientDecrement(table, 4, turns, 1, 0, &record);
  ASSERT_EQ(record.steps.size(), 1u);
  const RecordedPositionStep& move = record.steps.front();
  EXPECT_EQ(bits(move.fromLatDeg), bits(table(WithDecrement, LAT, 2)));
  EXPECT_EQ(bits(move.fromLonDeg), bits(table(WithDecrement, LONG, 2)));
  EXPECT_EQ(bits(move.headingDeg), bits(table(WithDecrement, Thdg, 2)));
  EXPECT_EQ(bits(move.toLatDeg), bits(table(WithDecrement, LAT, 3)));
  EXPECT_EQ(bits(move.toLonDeg), bits(table(WithDecrement, LONG, 3)));
  // An arc to the left: the chord's offset is to the left.
  EXPECT_GT(move.alongFeet, 0.0f);
  EXPECT_LT(move.crossFeet, 0.0f);
}

TEST(PositionRecord, TheWindKeepsTheMainPathAsItStoodBefore) {
  TrackTable table = plannedTable({{0.0f, 10000.0f, 0.0f, 90.0f},
                                   {30000.0f, 10000.0f, 5.0f, 90.0f},
                                   {60000.0f, 10000.0f, 10.0f, 90.0f}},
                                  45.0f, 10.0f);
  const TrackTable before = table;
  PositionRecord record;
  applyWindDrift(40.0f, 300.0f, 3, table, &record);
  ASSERT_EQ(record.undriftedMainPath.size(), 3u);
  for (int p = 1; p <= 3; ++p) {
    EXPECT_EQ(bits(record.undriftedMainPath[p - 1].lat), bits(before(WithDecrement, LAT, p)));
    EXPECT_EQ(bits(record.undriftedMainPath[p - 1].lon), bits(before(WithDecrement, LONG, p)));
  }
  EXPECT_NE(table(WithDecrement, LAT, 3), before(WithDecrement, LAT, 3));
  EXPECT_TRUE(record.steps.empty());
}

}  // namespace
}  // namespace orvek
