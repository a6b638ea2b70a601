// The points where level flight meets a descent.
#include "profile/level_ends.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvek {
namespace {

struct ProfileCase {
  const char* what;
  std::vector<float> trackFeet;
  std::vector<float> elevFeet;
  std::vector<int> marked;
};

std::vector<int> markedPoints(const std::vector<float>& trackFeet,
                              const std::vector<float>& elevFeet) {
  TrackTable table;
  table.reset();
  for (std::size_t i = 0; i < trackFeet.size(); ++i) {
    table(WithDecrement, TRK, static_cast<int>(i) + 1) = trackFeet[i];
    table(WithDecrement, Elev, static_cast<int>(i) + 1) = elevFeet[i];
  }
  std::vector<int> marked;
  scanLevelEndPoints(table, static_cast<int>(trackFeet.size()),
                     [&](int point) { marked.push_back(point); });
  return marked;
}

TEST(LevelEndPoints, AreWhereLevelFlightMeetsADescent) {
  const ProfileCase cases[] = {
      {"level, descent, level, descent", {0, 10, 20, 30, 40},
       {29000, 29000, 17000, 17000, 10000}, {2, 3, 4}},
      {"three points", {0, 10, 20}, {29000, 29000, 17000}, {}},
      {"descent only", {0, 10, 20, 30, 40}, {29000, 28000, 27000, 26000, 25000}, {}},
      {"level only", {0, 10, 20, 30, 40}, {9000, 9000, 9000, 9000, 9000}, {}},
      {"level, then a climb", {0, 10, 20, 30, 40}, {9000, 9000, 9000, 9500, 10000}, {}},
      {"a climb, then level", {0, 10, 20, 30, 40}, {9000, 9500, 9500, 9500, 9500}, {}},
      {"a descent, then a climb", {0, 10, 20, 30, 40}, {9000, 8000, 9000, 9000, 9000}, {}},
      // Point 4 shares the track distance of point 3: for i = 3 the change
      // after is taken to point 5 (level), not to point 4 (a descent).
      {"3 and 4 on one distance", {0, 10, 20, 20, 30}, {29000, 28000, 27000, 26000, 27000}, {3}},
      // Point 4 shares the distance of point 3 and is skipped, though its
      // changes (-1000 before, 0 after) would mark it.
      {"skipped point", {0, 10, 20, 20, 30}, {28000, 28000, 28000, 27000, 27000}, {3}},
      // No point after point 3 lies further along: the scan ends there, and
      // the level end at point 4 is not marked.
      {"scan stops early", {0, 10, 30, 5, 15, 25}, {29000, 28000, 27500, 27000, 27000, 26000},
       {}},
      {"mark, then the scan stops", {0, 10, 20, 40, 5, 15, 25},
       {29000, 29000, 28000, 27500, 27000, 27000, 26000}, {2}},
  };
  for (const ProfileCase& c : cases) {
    EXPECT_EQ(markedPoints(c.trackFeet, c.elevFeet), c.marked) << c.what;
  }
}

TEST(LevelEndPoints, NoneForFewerThanFourPoints) {
  for (const int count : {0, 1, 2, 3}) {
    const std::vector<float> track = {0, 10, 20, 30};
    const std::vector<float> elev = {29000, 29000, 17000, 17000};
    TrackTable table;
    for (int p = 1; p <= 4; ++p) {
      table(WithDecrement, TRK, p) = track[p - 1];
      table(WithDecrement, Elev, p) = elev[p - 1];
    }
    int calls = 0;
    scanLevelEndPoints(table, count, [&](int) { ++calls; });
    EXPECT_EQ(calls, 0) << count;
  }
}

}  // namespace
}  // namespace orvek
