// Inputs that cannot be meant, as a user makes them: each edit of the
// sample inputs and the warnings or the stop it gives on standard error,
// naming the file, the row, the columns, the value and why.  The golden runs
// show that the sample and every golden input give none.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "program_run.h"
#include "test_support.h"

namespace orvek {
namespace {

namespace fs = std::filesystem;
using testing::crlfLines;
using testing::golden;
using testing::withValue;
using testing::ProgramRun;
using testing::readFile;
using testing::testData;
using testing::withRow;
using testing::withoutRow;
using testing::writeFile;

struct WarningCase {
  const char* what;
  std::string pathText;
  std::string turnText;
  int exitStatus;
  // The lines on standard error; "PATH" and "TURN" stand for the full path
  // of the input file.
  std::vector<std::string> errors;
};

// The lines with PATH and TURN at their start replaced by the files' paths.
std::vector<std::string> withPaths(std::vector<std::string> lines, const fs::path& folder) {
  for (std::string& line : lines) {
    for (const char* name : {"PATH", "TURN"}) {
      const std::string tag = std::string(" WARNING - ") + name + ",";
      if (line.rfind(tag, 0) == 0) {
        line = " WARNING - " + (folder / (std::string(name) + "_INPUT.txt")).string() + "," +
               line.substr(tag.size());
      }
    }
  }
  return lines;
}

TEST(InputWarnings, EachEditGivesItsWarningOrStop) {
  const std::string path = golden("sample", "PATH_INPUT.txt");
  const std::string turn = golden("sample", "TURN_INPUT.txt");
  const std::string threeTurns = golden("sample3", "TURN_INPUT.txt");
  const std::string one = " 1 warning: the run used the values as read";
  const WarningCase cases[] = {
      // A blank row deleted: every later row moves up one.  The first row
      // read after it is named, and the point count now reads from a blank
      // row.
      {"row 10 deleted", withoutRow(path, 10), turn, 0,
       {" WARNING - PATH, row 11, columns 1-3: the row holds the row number 12: a row was "
        "probably deleted above it; the values are still read by their place in the file",
        " WARNING - PATH, row 26, columns 56-70: the point count reads as 0, so the track row "
        "44 and those after it are not read",
        " 2 warnings: the run used the values as read"}},
      {"a blank row inserted", withRow(path, 9, 1, " 09  True Bearing  (degrees of angle)"
                                                   "                 =  172.69\r\n"),
       turn, 0,
       {" WARNING - PATH, row 11, columns 1-3: the row holds the row number 10: a row was "
        "probably inserted above it; the values are still read by their place in the file",
        " WARNING - PATH, row 26, columns 56-70: the point count reads as 0, so the track row "
        "44 and those after it are not read",
        " 2 warnings: the run used the values as read"}},
      {"latitude 146.2", withValue(path, 7, "146.2"), turn, 1,
       {" ERROR - The start latitude 146.2 (PATH_INPUT.txt, row 07) lies beyond the poles.",
        "         Re-Start, and enter a latitude from -90. to 90. (north positive)."}},
      {"latitude -90 is a pole", withValue(path, 7, "-90."), turn, 0, {}},
      {"longitude 200", withValue(path, 8, "200."), turn, 0,
       {" WARNING - PATH, row 8, columns 56-70: the start longitude is 200 degrees, beyond "
        "what a flight can mean (from -180 to 180 degrees)",
        one}},
      {"ISA deviation 70", withValue(path, 11, "70."), turn, 0,
       {" WARNING - PATH, row 11, columns 56-70: the ISA deviation is 70 degrees C, beyond "
        "what a flight can mean (from -60 to 60 degrees C)",
        one}},
      {"wind 300 kt", withValue(path, 14, "300.0"), turn, 0,
       {" WARNING - PATH, row 14, columns 56-70: the wind speed is 300 kt, beyond what a "
        "flight can mean (at most 250 kt)",
        one}},
      {"splay -15000", withValue(path, 19, "-15000."), turn, 0,
       {" WARNING - PATH, row 19, columns 56-70: the splay distance is -15000 ft, beyond what "
        "a flight can mean (0 ft or more)",
        one}},
      {"splay -15000 with the splay off", withValue(withValue(path, 18, "0."), 19, "-15000."),
       turn, 0, {}},
      {"altitude 65000",
       withRow(path, 48, 1, " 48   5      368510.    65000.      11.5"), turn, 0,
       {" WARNING - PATH, row 48, columns 21-30: the altitude of point 5 is 65000 ft, beyond "
        "what a flight can mean (from -1500 to 60000 ft)",
        one}},
      {"altitude -2000",
       withRow(path, 44, 1, " 44   1           0.    -2000.       0.0"), turn, 0,
       {" WARNING - PATH, row 44, columns 21-30: the altitude of point 1 is -2000 ft, beyond "
        "what a flight can mean (from -1500 to 60000 ft)",
        one}},
      {"track distance down",
       withRow(path, 46, 1, " 46   3       20000.    17000.       3.4"), turn, 0,
       {" WARNING - PATH, row 46, columns 11-20: the track distance of point 3, 20000 ft, is "
        "less than that of point 2, 25951 ft: track distances go down, and the point is "
        "placed back along the track",
        one}},
      {"time down", withRow(path, 47, 1, " 47   4      321798.    17000.       2.0"), turn, 0,
       {" WARNING - PATH, row 47, columns 31-40: the time of point 4, 2 min, is less than "
        "that of point 3, 3.4 min: times go down",
        one}},
      {"heading change 400", path, withValue(turn, 11, "400."), 0,
       {" WARNING - TURN, row 11, columns 56-70: the heading change of turn 1 is 400 degrees, "
        "beyond what a flight can mean (from -360 to 360 degrees)",
        one}},
      {"heading change 0", path, withValue(turn, 18, "0."), 0,
       {" WARNING - TURN, row 18, columns 56-70: the heading change of turn 2 is 0 degrees: "
        "the turn changes nothing",
        one}},
      {"turn starts out of order", path, withValue(turn, 16, "20000."), 0,
       {" WARNING - TURN, row 16, columns 56-70: the start of turn 2, 20000 ft, lies before "
        "the start of turn 1, 28200 ft: the turns are built in their order in the file",
        one}},
      {"turn start beyond the route", path, withValue(turn, 16, "700000."), 0,
       {" WARNING - TURN, row 16, columns 56-70: the start of turn 2, 700000 ft, lies outside "
        "the route's track distances (0 to 617643 ft): the turn is not flown as planned",
        one}},
      // Turn 3 is not used with two turns: its entries are never judged.
      {"unused turn 3", path, withValue(withValue(turn, 25, "0."), 23, "-5."), 0, {}},
      // Three turns, the third inside the descent that the decrement brings
      // down to 10,000 ft early: all its arc points lie at the crossing.
      {"turn 3 taken out by the decrement", path,
       withValue(withValue(threeTurns, 23, "366000."), 24, "3000."), 0,
       {" WARNING - turn 3 is not flown in the path with the turning decrement: points "
        "43\u201350 coincide",
        one}},
  };
  for (const WarningCase& c : cases) {
    testing::ScratchFolder folder;
    writeFile(folder.path() / "PATH_INPUT.txt", c.pathText);
    writeFile(folder.path() / "TURN_INPUT.txt", c.turnText);
    const ProgramRun run =
        testing::runProgram(folder.path(), "", {"--name", "Warned", "--no-wait"});
    EXPECT_EQ(run.exitStatus, c.exitStatus) << c.what;
    EXPECT_EQ(crlfLines(run.errors), withPaths(c.errors, folder.path())) << c.what;
    // A stop writes neither the report nor the document.
    EXPECT_EQ(fs::exists(folder.path() / "allTracks.txt"), c.exitStatus == 0) << c.what;
    EXPECT_EQ(fs::exists(folder.path() / "OrvekOUT_Warned.kml"), c.exitStatus == 0) << c.what;
  }
}

// --strict stops a warned run after all its warnings, before the report and
// the document; a clean input passes it.
TEST(InputWarnings, StrictStopsAWarnedRunBeforeTheReport) {
  testing::ScratchFolder folder;
  writeFile(folder.path() / "PATH_INPUT.txt",
            withValue(withValue(golden("sample", "PATH_INPUT.txt"), 14, "300.0"), 11, "70."));
  writeFile(folder.path() / "TURN_INPUT.txt", golden("sample", "TURN_INPUT.txt"));
  const ProgramRun warned =
      testing::runProgram(folder.path(), "\n", {"--name", "Strict", "--strict"});
  EXPECT_EQ(warned.exitStatus, 1);
  const std::vector<std::string> errors = crlfLines(warned.errors);
  ASSERT_EQ(errors.size(), 4u) << warned.errors;
  EXPECT_EQ(errors[2],
            " ERROR - --strict: 2 warnings (above); allTracks.txt and the KML document are not "
            "written.");
  EXPECT_EQ(errors[3], "         Re-Start with the input files corrected, or without --strict.");
  EXPECT_TRUE(warned.console.ends_with(" Press ENTER to continue.\r\n")) << warned.console;
  EXPECT_FALSE(fs::exists(folder.path() / "allTracks.txt"));
  EXPECT_FALSE(fs::exists(folder.path() / "OrvekOUT_Strict.kml"));
  EXPECT_TRUE(testing::sameText(readFile(folder.path() / "Tracks.txt"),
                                golden("sample", "Tracks.txt")));

  writeFile(folder.path() / "PATH_INPUT.txt", golden("sample", "PATH_INPUT.txt"));
  const ProgramRun clean =
      testing::runProgram(folder.path(), "", {"--name", "Strict", "--strict", "--no-wait"});
  EXPECT_EQ(clean.exitStatus, 0);
  EXPECT_EQ(clean.errors, "");
  EXPECT_TRUE(fs::exists(folder.path() / "OrvekOUT_Strict.kml"));
}

}  // namespace
}  // namespace orvek
