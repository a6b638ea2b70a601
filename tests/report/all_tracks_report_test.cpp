// allTracks.txt: version, disclaimer, input echo, KML name and path tables.
#include "report/all_tracks_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "sample_inputs.h"
#include "test_support.h"

namespace orvek {
namespace {

using testing::crlfLines;

using Lines = std::vector<std::string>;

const std::string SAMPLE_RUN_NAME = std::string("Oxygen_12min_West").append(23, ' ');

// Compares line by line, so that a failure names the lines that differ.
void expectLines(const Lines& actual, const Lines& expected) {
  EXPECT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < std::min(actual.size(), expected.size()); ++i) {
    EXPECT_EQ(actual[i], expected[i]) << "line " << i + 1;
  }
}

using testing::samplePathInput;
using testing::sampleTurnInput;

Lines reportLines(const TrackTable& table, int pointCount, const std::string& runName,
                  const PathInput& path = samplePathInput(),
                  const TurnInput& turns = sampleTurnInput()) {
  testing::TextSink report;
  writeAllTracksReport(report, table, pointCount, RunParameters::PROGRAM_VERSION, runName, path,
                       turns);
  return crlfLines(report.text());
}

// Everything before the path tables, for the sample input.
const Lines SAMPLE_HEAD = {
    " Program ORVEK version 1.04   ",
    "",
    "    *********************************************",
    "    *   *** Disclaimer ***                      *",
    "    *       ----------                          *",
    "    *  The liability responsability             *",
    "    *  of the use and results of this program   *",
    "    *  and its consequences,                    *",
    "    *  lie solely on the user.                  *",
    "    *                                           *",
    "    *********************************************",
    "",
    " <PATH_INPUT.txt>",
    " 05  Start Position",
    " 06  --------------",
    " 07  Latitude  (deg w/decimal) [(+)=North,(-)=South]  =   -0.030080",
    " 08  Longitude (deg w/decimal) [(+)=East ,(-)=West ]  =  -78.512138",
    " 09  True Bearing  (degrees of angle)                 =   172.69000",
    " 10",
    " 11  Delta ISA  (degrees Celcius)                     =    12.000",
    " 12",
    " 13  Wind: ",
    " 14  ----               Wind Magnitude value in Knots =    0.000",
    " 15    Degrees True bearing from where wind is coming =   90.000",
    " 16",
    " 17  Splay: ",
    " 18  -----     0.=Do Not add Splay   1.=Do Add Splay  = 1.",
    " 19            Splay to each side of track (in feet)  = 24305.0",
    " 20",
    " 21  Vertical Flight Path Definition:",
    " 22  -------------------------------",
    " 23            Altitude Type                          = 0.",
    " 24  (0.=Pressure Altitude. 1.=True Altitude)",
    "",
    " <TURN_INPUT.txt>",
    " 05 Total Amount of Turns   (max of 3 turns allowed)  =  2",
    " 06",
    " 07 Turn 1",
    " 08 ------",
    " 09 Turn START TRACK DISTANCE from initial point (ft) =  28200.",
    " 10 Constant RADIUS of Turn (ft)                      =  51000.",
    " 11 Turn End HEADING CHANGE (deg) (+)=Right,(-)=Left  =   -105.",
    " 12 Gardient Decrement due to turn (% value)          =    1.10",
    " 13",
    " 14 Turn 2",
    " 15 ------",
    " 16 Turn START TRACK DISTANCE from initial point (ft) = 300100.",
    " 17 Constant RADIUS of Turn (ft)                      =  47000.",
    " 18 Turn End HEADING CHANGE (deg) (+)=Right,(-)=Left  =    175.",
    " 19 Gardient Decrement due to turn (% value)          =    1.10",
    " 20",
    " 21 Turn 3",
    " 22 ------",
    " 23 Turn START TRACK DISTANCE from initial point (ft) = 400100.",
    " 24 Constant RADIUS of Turn (ft)                      =  39250.",
    " 25 Turn End HEADING CHANGE (deg) (+)=Right,(-)=Left  =     30.",
    " 26 Gardient Decrement due to turn (% value)          =    1.10",
    " 28",
    " 29  Apply Greadient decrements during Level Flight   =  0",
    " 30                           [ NO = 0.  YES = 1. ]",
    "",
    "",
    " Associated KML output = <OrvekOUT_Oxygen_12min_West.kml>",
    "",
};

const std::string HEADING_1 =
    "           LAT         LONG      TRK     Palt     Elev     Thdg     Time";
const std::string HEADING_2 =
    "    ----------  -----------  --------  -------  -------  ------    -----";

Lines tableHead(const std::string& title) { return {" " + title, HEADING_1, HEADING_2}; }

void append(Lines& to, const Lines& lines) { to.insert(to.end(), lines.begin(), lines.end()); }

void setRow(TrackTable& table, int variant, int point, std::array<float, 7> values) {
  for (int q = 1; q <= QUANTITY_COUNT; ++q) table(variant, q, point) = values[q - 1];
}

TEST(AllTracksReport, OfTheSampleRunEchoesBothInputFilesInFull) {
  TrackTable table;
  table.reset();
  const Lines lines = reportLines(table, 0, SAMPLE_RUN_NAME);
  ASSERT_GE(lines.size(), SAMPLE_HEAD.size());
  const Lines head(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(SAMPLE_HEAD.size()));
  expectLines(head, SAMPLE_HEAD);
}

TEST(AllTracksReport, ListsVariants4213WithOneRowPerPoint) {
  TrackTable table;
  table.reset();
  setRow(table, WithoutDecrement, 1, {-0.03008f, -78.512139f, 0.0f, 29000.0f, 30508.5f, 172.69f, 0.0f});
  setRow(table, WithoutDecrement, 2, {-0.100685f, -78.503082f, 25951.0f, 29000.0f, 30508.5f, 172.69f, 0.6f});
  setRow(table, WithDecrement, 1, {45.5f, 120.25f, 617643.0f, 10000.0f, 8447.5f, 242.5f, 19.6f});
  setRow(table, WithDecrement, 2, {-90.0f, -180.0f, 1000000.0f, -105.0f, 0.0f, 360.0f, 1000.0f});
  setRow(table, LeftSplay, 1, {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f});
  setRow(table, RightSplay, 2, {-1.0f, -2.0f, -3.0f, -4.0f, -5.0f, -6.0f, -7.0f});
  const Lines lines = reportLines(table, 2, SAMPLE_RUN_NAME);

  const std::string unsetFields =
      " **********  ************ ********  *******  *******  ******  *******";
  Lines expected = SAMPLE_HEAD;
  append(expected, tableHead("Flight Path WITHOUT turning gradient decrement"));
  append(expected, {"  1  -0.030080    -78.512138      0.0  29000.0  30508.5   172.7    0.000",
                    "  2  -0.100685    -78.503082  25951.0  29000.0  30508.5   172.7    0.600",
                    ""});
  append(expected, tableHead("Flight Path including turning gradient decrement"));
  append(expected, {"  1  45.500000    120.250000 617643.0  10000.0   8447.5   242.5   19.600",
                    "  2 -90.000000   -180.000000 ********   -105.0      0.0   360.0  *******",
                    ""});
  append(expected, tableHead("Left Splay: Path including turning gradient decrement"));
  append(expected, {"  1   1.000000      2.000000      3.0      4.0      5.0     6.0    7.000",
                    "  2" + unsetFields, ""});
  append(expected, tableHead("Right Splay: Path including turning gradient decrement"));
  append(expected, {"  1" + unsetFields,
                    "  2  -1.000000     -2.000000     -3.0     -4.0     -5.0    -6.0   -7.000"});
  expectLines(lines, expected);
}

TEST(AllTracksReport, WithoutSplayShowsAsterisksInTheSplayTables) {
  TrackTable table;
  table.reset();
  for (int p = 1; p <= 3; ++p) {
    setRow(table, WithDecrement, p, {0.0f, 0.0f, 1000.0f * p, 9000.0f, 9000.0f, 90.0f, 1.0f * p});
  }
  table.copyMainPathToWithoutDecrement(3);
  PathInput path = samplePathInput();
  path.splayFlag = 0.0f;
  const Lines lines = reportLines(table, 3, SAMPLE_RUN_NAME, path);
  const std::string unsetFields =
      " **********  ************ ********  *******  *******  ******  *******";
  const Lines expected = {
      "  1" + unsetFields,
      "  2" + unsetFields,
      "  3" + unsetFields,
      "",
      " Right Splay: Path including turning gradient decrement",
      HEADING_1,
      HEADING_2,
      "  1" + unsetFields,
      "  2" + unsetFields,
      "  3" + unsetFields,
  };
  ASSERT_GE(lines.size(), expected.size());
  EXPECT_EQ(Lines(lines.end() - static_cast<std::ptrdiff_t>(expected.size()), lines.end()),
            expected);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), " 18  -----     0.=Do Not add Splay   1.=Do Add Splay  = 0."), 1);
}

TEST(AllTracksReport, OfNoPointIsTheFourTitlesAndHeadingsOnly) {
  TrackTable table;
  table.reset();
  const Lines lines = reportLines(table, 0, SAMPLE_RUN_NAME);
  Lines expected = SAMPLE_HEAD;
  append(expected, tableHead("Flight Path WITHOUT turning gradient decrement"));
  expected.push_back("");
  append(expected, tableHead("Flight Path including turning gradient decrement"));
  expected.push_back("");
  append(expected, tableHead("Left Splay: Path including turning gradient decrement"));
  expected.push_back("");
  append(expected, tableHead("Right Splay: Path including turning gradient decrement"));
  expectLines(lines, expected);
}

struct NameCase {
  const char* runName;
  const char* line;
};

TEST(AllTracksReport, NamesTheKmlFileByTheRunNameWithoutTrailingBlanks) {
  const NameCase cases[] = {
      {"Oxygen_12min_West", " Associated KML output = <OrvekOUT_Oxygen_12min_West.kml>"},
      {"  lead", " Associated KML output = <OrvekOUT_  lead.kml>"},
      {"a&b<c", " Associated KML output = <OrvekOUT_a&b<c.kml>"},
      {"", " Associated KML output = <OrvekOUT_.kml>"},
  };
  TrackTable table;
  table.reset();
  for (const NameCase& c : cases) {
    std::string runName = c.runName;
    runName.resize(RUN_NAME_LENGTH, ' ');
    const Lines lines = reportLines(table, 0, runName);
    ASSERT_GE(lines.size(), 64u);
    EXPECT_EQ(lines[61], "");
    EXPECT_EQ(lines[62], c.line);
    EXPECT_EQ(lines[63], "");
  }
}

struct EchoCase {
  const char* what;
  void (*change)(PathInput&, TurnInput&);
  std::size_t line;
  const char* expected;
};

TEST(AllTracksReport, EchoFieldsShowTheirValuesOrAsterisks) {
  const EchoCase cases[] = {
      {"no turns", [](PathInput&, TurnInput& t) { t.turnCount = 0; }, 35,
       " 05 Total Amount of Turns   (max of 3 turns allowed)  =  0"},
      {"negative turn count", [](PathInput&, TurnInput& t) { t.turnCount = -1; }, 35,
       " 05 Total Amount of Turns   (max of 3 turns allowed)  = -1"},
      {"decrement in level flight", [](PathInput&, TurnInput& t) { t.applyDecrementInLevelFlight = 1; },
       58, " 29  Apply Greadient decrements during Level Flight   =  1"},
      {"splay flag 0.99", [](PathInput& p, TurnInput&) { p.splayFlag = 0.99f; }, 26,
       " 18  -----     0.=Do Not add Splay   1.=Do Add Splay  = 1."},
      {"splay flag 10", [](PathInput& p, TurnInput&) { p.splayFlag = 10.0f; }, 26,
       " 18  -----     0.=Do Not add Splay   1.=Do Add Splay  = **"},
      {"true altitudes", [](PathInput& p, TurnInput&) { p.altitudeType = 1.0f; }, 31,
       " 23            Altitude Type                          = 1."},
      {"splay beyond F7.1", [](PathInput& p, TurnInput&) { p.splayDistance = 100000.0f; }, 27,
       " 19            Splay to each side of track (in feet)  = *******"},
      {"turn start beyond F7.0", [](PathInput&, TurnInput& t) { t.turns[2].startDistance = 1.0e6f; },
       53, " 23 Turn START TRACK DISTANCE from initial point (ft) = *******"},
      {"unset latitude", [](PathInput& p, TurnInput&) { p.startLatitude = UNSET_VALUE; }, 15,
       " 07  Latitude  (deg w/decimal) [(+)=North,(-)=South]  =  **********"},
  };
  TrackTable table;
  table.reset();
  for (const EchoCase& c : cases) {
    PathInput path = samplePathInput();
    TurnInput turns = sampleTurnInput();
    c.change(path, turns);
    const Lines lines = reportLines(table, 0, SAMPLE_RUN_NAME, path, turns);
    ASSERT_GT(lines.size(), c.line) << c.what;
    EXPECT_EQ(lines[c.line], c.expected) << c.what;
  }
}

}  // namespace
}  // namespace orvek
