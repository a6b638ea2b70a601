// The straight initial track: each point placed from the one before it along
// the start bearing.
#include <gtest/gtest.h>

#include "geometry/initial_track.h"
#include "geometry/position_step.h"
#include "model/track_table.h"

namespace orvek {
namespace {

constexpr float START_LAT = -0.030080f;
constexpr float START_LON = -78.512139f;
constexpr float BEARING = 172.69f;

TrackTable tableWithDistances(std::initializer_list<float> distances) {
  TrackTable table;
  table.reset();
  int p = 0;
  for (float trk : distances) table(WithDecrement, TRK, ++p) = trk;
  return table;
}

// Points 1 and 2 of a count below 2: point 1 is set, nothing else.
TEST(InitialTrack, CountBelowTwoSetsPointOneOnly) {
  for (int count : {1, 0}) {
    SCOPED_TRACE(count);
    TrackTable table = tableWithDistances({0.0f, 25951.0f});
    buildInitialTrack(table, count, START_LAT, START_LON, BEARING);
    EXPECT_EQ(table(WithDecrement, LAT, 1), START_LAT);
    EXPECT_EQ(table(WithDecrement, LONG, 1), START_LON);
    EXPECT_EQ(table(WithDecrement, Thdg, 1), BEARING);
    EXPECT_EQ(table(WithDecrement, LAT, 2), UNSET_VALUE);
    EXPECT_EQ(table(WithDecrement, LONG, 2), UNSET_VALUE);
    EXPECT_EQ(table(WithDecrement, Thdg, 2), UNSET_VALUE);
  }
}

// Due north from the equator: 10000 ft on, the same distance again (a step
// of zero length), then back to the start.
TEST(InitialTrack, EqualDistancesShareAPositionAndSmallerOnesGoBack) {
  TrackTable table = tableWithDistances({0.0f, 10000.0f, 10000.0f, 0.0f});
  buildInitialTrack(table, 4, 0.0f, 0.0f, 0.0f);
  const float north = (10000.0f / FEET_PER_NM) / 60.0f;
  EXPECT_EQ(table(WithDecrement, LAT, 2), north);
  EXPECT_EQ(table(WithDecrement, LAT, 3), north);
  EXPECT_EQ(table(WithDecrement, LAT, 4), 0.0f);
  for (int p = 1; p <= 4; ++p) {
    EXPECT_EQ(table(WithDecrement, LONG, p), 0.0f) << p;
    EXPECT_EQ(table(WithDecrement, Thdg, p), 0.0f) << p;
  }
}

// Each point is stepped from the point before it by the difference of the
// distances; TRK, Palt, Time, Elev and the other variants stay as they were.
TEST(InitialTrack, EachPointIsPlacedFromThePointBefore) {
  TrackTable table = tableWithDistances({0.0f, 25951.0f, 119377.0f});
  table(WithDecrement, Palt, 3) = 17000.0f;
  table(WithDecrement, Time, 3) = 3.4f;
  buildInitialTrack(table, 3, START_LAT, START_LON, BEARING);
  const GeoPosition second = positionStep(START_LAT, START_LON, BEARING, 25951.0f, 0.0f);
  const GeoPosition third = positionStep(second.lat, second.lon, BEARING, 119377.0f - 25951.0f, 0.0f);
  EXPECT_EQ(table(WithDecrement, LAT, 2), second.lat);
  EXPECT_EQ(table(WithDecrement, LONG, 2), second.lon);
  EXPECT_EQ(table(WithDecrement, LAT, 3), third.lat);
  EXPECT_EQ(table(WithDecrement, LONG, 3), third.lon);
  EXPECT_EQ(table(WithDecrement, Thdg, 3), BEARING);
  EXPECT_EQ(table(WithDecrement, TRK, 3), 119377.0f);
  EXPECT_EQ(table(WithDecrement, Palt, 3), 17000.0f);
  EXPECT_EQ(table(WithDecrement, Time, 3), 3.4f);
  EXPECT_EQ(table(WithDecrement, Elev, 3), UNSET_VALUE);
  EXPECT_EQ(table(LeftSplay, LAT, 3), UNSET_VALUE);
  EXPECT_EQ(table(WithoutDecrement, LAT, 3), 0.0f);
}

}  // namespace
}  // namespace orvek
