// The sample flight of the shipped input files: the initial track and its
// turns, listed point by point, against the track listings of the expected
// Tracks.txt of the two-turn run and of the three-turn run.
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/initial_track.h"
#include "geometry/turn_construction.h"
#include "model/track_table.h"
#include "sample_turn_specs.h"
#include "test_support.h"
#include "text/fixed_fields.h"

namespace orvek {
namespace {

// The point line of the track listing.
const FieldList& pointLineFields() {
  static const FieldList fields(
      "T1, I3, T5, F10.6, T17, F12.6, T30, F8.1, T40, F7.1, T49, F7.1, T58, "
      "F6.1, T66, F5.1");
  return fields;
}

std::string pointLine(const TrackTable& table, int point) {
  std::string text = formatLines(
      pointLineFields(),
      {point, table(WithDecrement, LAT, point), table(WithDecrement, LONG, point),
       table(WithDecrement, TRK, point), table(WithDecrement, Palt, point),
       table(WithDecrement, Elev, point), table(WithDecrement, Thdg, point),
       table(WithDecrement, Time, point)});
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// One listing of the expected Tracks.txt: the count of its header and its
// point lines.
struct Listing {
  int headerCount = 0;
  std::vector<std::string> lines;
};

std::vector<Listing> expectedListings(const std::string& folder) {
  std::istringstream in(testing::readFile(testing::testData("golden/" + folder + "/Tracks.txt")));
  std::vector<Listing> listings;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string header = " Initial Total TRK points = ";
    if (line.rfind(header, 0) == 0) {
      listings.push_back({std::stoi(line.substr(header.size())), {}});
    } else if (line.size() > 2 && std::isdigit(static_cast<unsigned char>(line[2])) &&
               !listings.empty()) {
      listings.back().lines.push_back(line);  // a point line: I3 in columns 1-3
    }
  }
  return listings;
}

// The sample path input: start, bearing and the six track points.
void loadSampleTrack(TrackTable& table, int& pointCount) {
  table.reset();
  struct Row {
    float trk, palt, time;
  };
  const Row rows[] = {{0.0f, 29000.0f, 0.0f},         {25951.0f, 29000.0f, 0.6f},
                      {119377.0f, 17000.0f, 3.4f},    {321798.0f, 17000.0f, 10.0f},
                      {368510.0f, 10000.0f, 11.5f},   {617643.0f, 10000.0f, 19.6f}};
  pointCount = 0;
  for (const Row& row : rows) {
    ++pointCount;
    table(WithDecrement, TRK, pointCount) = row.trk;
    table(WithDecrement, Palt, pointCount) = row.palt;
    table(WithDecrement, Time, pointCount) = row.time;
  }
  buildInitialTrack(table, pointCount, -0.030080f, -78.512139f, 172.69f);
}

using testing::SAMPLE_TURNS;
// The point count after each turn of the sample turn input file.
const int COUNT_AFTER_TURN[] = {28, 64, 70};

void expectListingsOfTurns(const std::string& folder, int turnCount) {
  const std::vector<Listing> expected = expectedListings(folder);
  ASSERT_EQ(expected.size(), static_cast<std::size_t>(turnCount));
  TrackTable table;
  int pointCount = 0;
  loadSampleTrack(table, pointCount);
  for (int k = 0; k < turnCount; ++k) {
    SCOPED_TRACE("turn " + std::to_string(k + 1));
    EXPECT_EQ(pointCount, expected[k].headerCount);
    std::vector<std::string> listed;
    constructTurn(table, pointCount, SAMPLE_TURNS[k], TURN_HEADING_STEP,
                  [&](const TrackTable& t, int point) { listed.push_back(pointLine(t, point)); });
    EXPECT_EQ(pointCount, COUNT_AFTER_TURN[k]);
    ASSERT_EQ(listed.size(), expected[k].lines.size());
    for (std::size_t i = 0; i < listed.size(); ++i) {
      EXPECT_EQ(listed[i], expected[k].lines[i]) << "listed point " << i + 1;
    }
  }
}

TEST(SampleTurns, TwoTurnsGiveTheListingsOfTracksTxt) { expectListingsOfTurns("sample", 2); }

TEST(SampleTurns, ThreeTurnsGiveTheListingsOfTracksTxt) { expectListingsOfTurns("sample3", 3); }

// Each arc runs from the turn-start point to the first point on the final
// heading, as read off the three-turn listing of Tracks.txt (turn 3 starts
// inside the arc of turn 2 and ends before it).
TEST(SampleTurns, EachTurnReportsTheStretchItsArcCovers) {
  const char* const expected[][2] = {
      {" 28200.0", "121662.4"},
      {"300100.0", "443653.6"},
      {"400100.0", "420651.3"},
  };
  TrackTable table;
  int pointCount = 0;
  loadSampleTrack(table, pointCount);
  static const FieldList trkField("F8.1");
  for (int k = 0; k < 3; ++k) {
    const TurnArcExtent arc =
        constructTurn(table, pointCount, SAMPLE_TURNS[k], TURN_HEADING_STEP, nullptr);
    ASSERT_TRUE(arc.hasArc) << "turn " << k + 1;
    EXPECT_EQ(formatLines(trkField, {arc.firstTrkFeet}), std::string(expected[k][0]) + "\r\n");
    EXPECT_EQ(formatLines(trkField, {arc.lastTrkFeet}), std::string(expected[k][1]) + "\r\n");
  }
}

TEST(SampleTurns, ATurnBeyondTheLastPointHasNoArc) {
  TrackTable table;
  int pointCount = 0;
  loadSampleTrack(table, pointCount);
  const TurnSpec late = {700000.0f, 51000.0f, 90.0f, 1.1f};
  EXPECT_FALSE(constructTurn(table, pointCount, late, TURN_HEADING_STEP, nullptr).hasArc);
}

}  // namespace
}  // namespace orvek
