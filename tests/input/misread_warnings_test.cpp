// Warnings for likely misreads of the input files: each names the file, the
// row and the columns and says what was read; none changes a value, and a
// clean input gives none.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "input/input_files.h"
#include "input_texts.h"
#include "test_support.h"

namespace orvek {
namespace {

using testing::readFile;
using testing::samplePathText;
using testing::sampleTurnText;
using testing::testData;
using testing::withRow;
using testing::writeFile;

struct Read {
  PathInput path;
  TurnInput turns;
  int pointCount = 0;
  std::vector<std::string> warnings;
};

Read readTexts(const std::string& pathText, const std::string& turnText) {
  writeFile(PATH_INPUT_FILE, pathText);
  writeFile(TURN_INPUT_FILE, turnText);
  Read read;
  TrackTable table;
  table.reset();
  readInputFiles(RunFolder{}, table, read.path, read.turns, read.pointCount, &read.warnings);
  return read;
}

struct SlipCase {
  const char* what;
  std::string pathText;
  std::string turnText;
  const char* file;
  std::vector<std::string> warnings;  // after "<full path>, "
};

TEST(MisreadWarnings, EachSlipGivesItsWarning) {
  testing::ScratchFolder folder;
  const std::string path = samplePathText();
  const std::string turn = sampleTurnText();
  const SlipCase cases[] = {
      {"point count typed 6", withRow(path, 26, 56, "              6"), turn, "PATH_INPUT.txt",
       {"row 26, columns 56-70: \"6\" has no decimal point and reads as 0.000006 "
        "(the last 6 digits taken as decimals)",
        "row 26, columns 56-70: the point count reads as 0, so the track row 44 and those "
        "after it are not read"}},
      {"splay four columns left", withRow(path, 19, 52, "24305."), turn, "PATH_INPUT.txt",
       {"row 19, columns 56-70: a number runs across the left edge of the field; only "
        "\"5.\" is read, as 5.000000"}},
      {"latitude past column 70", withRow(path, 7, 56, "       -0.0300801"), turn,
       "PATH_INPUT.txt",
       {"row 7, columns 56-70: a number runs across the right edge of the field; only "
        "\"-0.03008\" is read, as -0.030080"}},
      {"blank row inside the count", withRow(path, 46, 1, " 46   3"), turn, "PATH_INPUT.txt",
       {"row 46, columns 11-40: the track row of point 3 is blank; it reads as a point at "
        "0 ft, altitude 0 ft, time 0 min"}},
      {"point count 5.5", withRow(path, 26, 56, "  5.5"), turn, "PATH_INPUT.txt",
       {"row 26, columns 56-70: the point count 5.5 is not a whole number; it is rounded "
        "to 6"}},
      {"distance without a point", withRow(path, 45, 11, "     25951    29000.       0.6"),
       turn, "PATH_INPUT.txt",
       {"row 45, columns 11-20: \"25951\" has no decimal point and reads as 259.51 "
        "(the last 2 digits taken as decimals)"}},
      {"turn count typed 2", path, withRow(turn, 5, 56, "              2"), "TURN_INPUT.txt",
       {"row 5, columns 56-70: \"2\" has no decimal point and reads as 0.000002 "
        "(the last 6 digits taken as decimals)"}},
  };
  for (const SlipCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Read read = readTexts(c.pathText, c.turnText);
    std::vector<std::string> expected;
    for (const std::string& warning : c.warnings) {
      expected.push_back((folder.path() / c.file).string() + ", " + warning);
    }
    EXPECT_EQ(read.warnings, expected);
  }
}

// The warnings change nothing that is read: the slipped values are taken
// as the field rules read them.
TEST(MisreadWarnings, TheValuesReadStayAsTheFieldRulesGiveThem) {
  testing::ScratchFolder folder;
  const Read splay = readTexts(withRow(samplePathText(), 19, 52, "24305."), sampleTurnText());
  EXPECT_EQ(splay.path.splayDistance, 5.0f);
  const Read count = readTexts(withRow(samplePathText(), 26, 56, "              6"),
                               sampleTurnText());
  EXPECT_EQ(count.pointCount, 0);
}

TEST(MisreadWarnings, TheSampleAndEveryGoldenInputGiveNone) {
  testing::ScratchFolder folder;
  EXPECT_TRUE(readTexts(samplePathText(), sampleTurnText()).warnings.empty());
  for (const auto& entry : std::filesystem::directory_iterator(testData("golden"))) {
    if (!entry.is_directory()) continue;
    SCOPED_TRACE(entry.path().filename().string());
    const Read read = readTexts(readFile(entry.path() / "PATH_INPUT.txt"),
                                readFile(entry.path() / "TURN_INPUT.txt"));
    EXPECT_TRUE(read.warnings.empty()) << read.warnings.front();
  }
}

}  // namespace
}  // namespace orvek
