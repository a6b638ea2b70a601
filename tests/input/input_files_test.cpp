/*
 * Tests reading PATH_INPUT.txt and TURN_INPUT.txt from a scratch folder. The fixture writes the
 * two texts, calls readInputFilesOfWorkingFolder and returns an InputReadResult whose kind,
 * values, error path and error detail the tests check. Inputs are mostly the sample texts cut with
 * firstRows or edited with withRow at a given row and column. The cases cover line ends,
 * fixed-column fields, implied decimals, rounding of counts, the 200-point limit and the file
 * errors. One test calls readInputFiles directly to catch the RunStop and see the count.
 * SampleFilesTest compares writeSampleFiles output with golden files and checks the shape of the
 * kept samples.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>

#include "input/input_files.h"
#include "input/sample_files.h"
#include "input_outcome.h"
#include "input_texts.h"
#include "model/run_stop.h"
#include "test_support.h"

namespace orvek {
namespace {

using testing::firstRows;
using testing::InputReadResult;
using testing::readFile;
using testing::samplePathText;
using testing::sampleTurnText;
using testing::ScratchFolder;
using testing::testData;
using testing::withRow;
using testing::writeFile;
using Kind = InputReadResult::Kind;

// Each test gets its own ScratchFolder. The files are written by bare name, and fullPathOf joins
// the name to the folder's path for comparison with errorPath.
class InputFilesTest : public ::testing::Test {
 protected:
  // Writes the texts as PATH_INPUT.txt and TURN_INPUT.txt (no turn file at
  // all when `turnText` has no value) and reads them.
  InputReadResult read(const std::string& pathText,
                       const std::optional<std::string>& turnText) {
    writeFile(PATH_INPUT_FILE, pathText);
    if (turnText) {
      writeFile(TURN_INPUT_FILE, *turnText);
    } else {
      // Removing the turn file keeps a TURN_INPUT.txt from an earlier case in the same loop from
      // being read.
      std::filesystem::remove(TURN_INPUT_FILE);
    }
    InputReadResult result = testing::readInputFilesOfWorkingFolder();
    // `problem` collects any check that failed inside the helper, whatever kind came back, so
    // every read expects it empty.
    EXPECT_EQ(result.problem, "");
    return result;
  }

  std::string fullPathOf(const char* name) const { return (folder.path() / name).string(); }

  ScratchFolder folder;
};

struct PlannedPoint {
  float distanceFeet;
  float altitudeFeet;
  float timeMinutes;
};

// The ASSERT stops here for a failure result, so no field of a result without values is compared.
// Exact float equality works because the literals are the same decimal texts the files hold.
void expectSampleValues(const InputReadResult& r) {
  ASSERT_EQ(r.kind, Kind::Values);
  EXPECT_EQ(r.path.startLatitude, -0.030080f);
  EXPECT_EQ(r.path.startLongitude, -78.512139f);
  EXPECT_EQ(r.path.trueBearing, 172.69f);
  EXPECT_EQ(r.path.deltaIsa, 12.0f);
  EXPECT_EQ(r.path.windSpeed, 0.0f);
  EXPECT_EQ(r.path.windFromDirection, 90.0f);
  EXPECT_EQ(r.path.splayFlag, 1.0f);
  EXPECT_EQ(r.path.splayDistance, 24305.0f);
  EXPECT_EQ(r.path.altitudeType, 0.0f);
  EXPECT_EQ(r.path.trackPointCount, 6);
  EXPECT_EQ(r.pointCount, 6);

  const PlannedPoint points[] = {
      {0.0f, 29000.0f, 0.0f},      {25951.0f, 29000.0f, 0.6f},  {119377.0f, 17000.0f, 3.4f},
      {321798.0f, 17000.0f, 10.0f}, {368510.0f, 10000.0f, 11.5f}, {617643.0f, 10000.0f, 19.6f},
  };
  for (int p = 1; p <= 6; ++p) {
    EXPECT_EQ(r.table(WithDecrement, TRK, p), points[p - 1].distanceFeet) << "point " << p;
    EXPECT_EQ(r.table(WithDecrement, Palt, p), points[p - 1].altitudeFeet) << "point " << p;
    EXPECT_EQ(r.table(WithDecrement, Time, p), points[p - 1].timeMinutes) << "point " << p;
  }

  // The count is 2, yet three turn entries are expected to hold the sample's values.
  EXPECT_EQ(r.turns.turnCount, 2);
  const TurnSpec turns[] = {
      {28200.0f, 51000.0f, -105.0f, 1.1f},
      {300100.0f, 47000.0f, 175.0f, 1.1f},
      {400100.0f, 39250.0f, 30.0f, 1.1f},
  };
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(r.turns.turns[k].startDistance, turns[k].startDistance) << "turn " << k + 1;
    EXPECT_EQ(r.turns.turns[k].radius, turns[k].radius) << "turn " << k + 1;
    EXPECT_EQ(r.turns.turns[k].headingChange, turns[k].headingChange) << "turn " << k + 1;
    EXPECT_EQ(r.turns.turns[k].gradientDecrement, turns[k].gradientDecrement)
        << "turn " << k + 1;
  }
  EXPECT_EQ(r.turns.applyDecrementInLevelFlight, 0);
}

TEST_F(InputFilesTest, SampleFilesReadBackAsTheirValues) {
  // The check of the untouched table (points beyond 6, LAT, LONG, Elev, Thdg
  // and the other variants) is part of read().
  expectSampleValues(read(samplePathText(), sampleTurnText()));
}

TEST_F(InputFilesTest, TakesLfAndCrLfLineEndsAndAMissingLastLineEnd) {
  // The sample is split on CR LF and rejoined with LF alone.
  const std::string lfPath = testing::joinLines(testing::crlfLines(samplePathText()), "\n");
  const std::string lfTurn = testing::joinLines(testing::crlfLines(sampleTurnText()), "\n");
  // Row 49 (the last point) and row 29 (the last value) end the files, with
  // no line end after them.
  std::string cutPath = firstRows(samplePathText(), 49);
  // Dropping the last two bytes removes the CR LF after row 49 or row 29.
  cutPath.resize(cutPath.size() - 2);
  std::string cutTurn = firstRows(sampleTurnText(), 29);
  cutTurn.resize(cutTurn.size() - 2);

  const struct {
    const char* what;
    std::string path;
    std::string turn;
  } cases[] = {
      {"LF", lfPath, lfTurn},
      {"LF path, CR LF turns", lfPath, sampleTurnText()},
      {"no line end after the last row read", cutPath, cutTurn},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    expectSampleValues(read(c.path, c.turn));
  }
}

enum class InputFile { Path, Turn };

using Reading = float (*)(const InputReadResult&);
// Each reading picks one value out of a result, so a table of cases can name what to check.
float latitude(const InputReadResult& r) { return r.path.startLatitude; }
float longitude(const InputReadResult& r) { return r.path.startLongitude; }
float bearing(const InputReadResult& r) { return r.path.trueBearing; }
float pointCount(const InputReadResult& r) { return static_cast<float>(r.pointCount); }
float distanceOfPoint1(const InputReadResult& r) { return r.table(WithDecrement, TRK, 1); }
float distanceOfPoint2(const InputReadResult& r) { return r.table(WithDecrement, TRK, 2); }
float timeOfPoint6(const InputReadResult& r) { return r.table(WithDecrement, Time, 6); }
float turnCount(const InputReadResult& r) { return static_cast<float>(r.turns.turnCount); }
float levelFlightSwitch(const InputReadResult& r) {
  return static_cast<float>(r.turns.applyDecrementInLevelFlight);
}
float splayDistance(const InputReadResult& r) { return r.path.splayDistance; }
float radiusOfTurn2(const InputReadResult& r) { return r.turns.turns[1].radius; }

// Row `row` of the sample file from column `column` on replaced by `text`.
struct RowEditCase {
  InputFile file;
  int row;
  int column;
  const char* text;
  Reading reading;
  float expected;
};

// Header values sit in columns 56-70 and point values in 10-wide fields from columns 11, 21 and
// 31. A field without a decimal point has implied decimals: six for the counts ("6" gives
// 0.000006, rounded to 0) and two for distance. Counts round half away from zero: 5.5 gives 6,
// 5.49 gives 5 and −0.5 gives −1. Text placed before or after the field is cut off, and leading
// and trailing blanks are accepted.
TEST_F(InputFilesTest, ReadsOnlyTheFixedColumnsOfEachRow) {
  const RowEditCase cases[] = {
      // Count without a decimal point: 0.000006, no point row read.
      {InputFile::Path, 26, 56, "              6", pointCount, 0.0f},
      {InputFile::Path, 26, 56, "              6", distanceOfPoint1, UNSET_VALUE},
      {InputFile::Path, 26, 56, "            0.4", pointCount, 0.0f},
      {InputFile::Path, 26, 56, "            5.5", pointCount, 6.0f},
      {InputFile::Path, 26, 56, "           5.49", pointCount, 5.0f},
      // Distance without a decimal point: the last two digits are the fraction.
      {InputFile::Path, 45, 11, "     25951    29000.       0.6", distanceOfPoint2, 259.51f},
      // A value starting in column 54 loses "-7".
      {InputFile::Path, 8, 54, "-78.512139", longitude, 8.512139f},
      // Row 07 ends at column 50: the field is all blanks.
      {InputFile::Path, 7, 51, "", latitude, 0.0f},
      // Text right after column 70 of a header row or column 40 of a point row.
      {InputFile::Path, 9, 56, "         172.69-1.5E3 note", bearing, 172.69f},
      {InputFile::Path, 49, 11, "   617643.    10000.      19.69.9 note", timeOfPoint6, 19.6f},
      // Without a decimal point the exponent applies to the implied fraction.
      {InputFile::Path, 19, 56, "1E39", splayDistance, 1.0E33f},
      // Turn count without a decimal point: 0.000002.
      {InputFile::Turn, 5, 56, "              2", turnCount, 0.0f},
      {InputFile::Turn, 5, 56, "            3.4", turnCount, 3.0f},
      {InputFile::Turn, 5, 56, "            3.5", turnCount, 4.0f},
      {InputFile::Turn, 5, 56, "           -0.5", turnCount, -1.0f},
      {InputFile::Turn, 29, 56, "            0.5", levelFlightSwitch, 1.0f},
      {InputFile::Turn, 29, 56, "           0.49", levelFlightSwitch, 0.0f},
      {InputFile::Turn, 17, 56, "        4.7E4  ", radiusOfTurn2, 47000.0f},
      {InputFile::Turn, 17, 56, "47000.", radiusOfTurn2, 47000.0f},
  };
  for (const RowEditCase& c : cases) {
    const bool path = c.file == InputFile::Path;
    // Only one file is edited per case; the other is the unchanged sample.
    const InputReadResult r =
        read(path ? withRow(samplePathText(), c.row, c.column, c.text) : samplePathText(),
             path ? sampleTurnText() : withRow(sampleTurnText(), c.row, c.column, c.text));
    ASSERT_EQ(r.kind, Kind::Values) << "row " << c.row << " \"" << c.text << '"';
    EXPECT_EQ(c.reading(r), c.expected) << "row " << c.row << " \"" << c.text << '"';
  }
}

TEST_F(InputFilesTest, ACountOfZeroNeedsRowsUpTo43AndNoMore) {
  // Row 43 is still needed with a count of zero: the 42-row case below ends in EndOfFile.
  const std::string path = withRow(firstRows(samplePathText(), 43), 26, 56, "0.");
  const InputReadResult r = read(path, sampleTurnText());
  ASSERT_EQ(r.kind, Kind::Values);
  EXPECT_EQ(r.pointCount, 0);
  EXPECT_EQ(r.turns.turnCount, 2);  // the turn file is still read
}

// Track point rows 44 on, point i holding (1000 i, 20000, i / 10).
std::string pathWithPoints(int count, int rows) {
  std::string text =
      withRow(firstRows(samplePathText(), 43), 26, 56, std::to_string(count) + ".");
  for (int i = 1; i <= rows; ++i) {
    char row[64];
    std::snprintf(row, sizeof row, "%4d      %9d.%9d.%10.1f\r\n", i, 1000 * i, 20000, i / 10.0);
    text += row;
  }
  return text;
}

TEST_F(InputFilesTest, TwoHundredPointsFillTheTable) {
  const InputReadResult r = read(pathWithPoints(200, 200), sampleTurnText());
  ASSERT_EQ(r.kind, Kind::Values);
  EXPECT_EQ(r.pointCount, 200);
  EXPECT_EQ(r.table(WithDecrement, TRK, 200), 200000.0f);
  EXPECT_EQ(r.table(WithDecrement, Time, 200), 20.0f);
}

struct CountStopCase {
  const char* countText;
  int pointCount;
};

// readInputFiles is called directly to catch the RunStop and read `count`, which must already be
// set when the stop is thrown. 200.5 rounds to 201, and 1.E10 saturates at the largest int. The
// first stop message must contain the count.
TEST_F(InputFilesTest, ACountAbove200StopsBeforeAnyPointRowIsRead) {
  // No point rows at all: the stop must come before the first point read,
  // which would meet the end of the file.
  const CountStopCase cases[] = {
      {"           201.", 201},
      {"          200.5", 201},
      {"          1.E10", 2147483647},  // saturates
  };
  for (const CountStopCase& c : cases) {
    writeFile(PATH_INPUT_FILE, withRow(firstRows(samplePathText(), 43), 26, 56, c.countText));
    writeFile(TURN_INPUT_FILE, sampleTurnText());
    TrackTable table;
    PathInput path;
    TurnInput turns;
    int count = 0;
    try {
      readInputFiles(RunFolder{}, table, path, turns, count);
      ADD_FAILURE() << c.countText << ": no stop";
    } catch (const RunStop& stop) {
      EXPECT_EQ(count, c.pointCount) << c.countText;
      ASSERT_FALSE(stop.messages.empty());
      EXPECT_NE(stop.messages[0].find(std::to_string(c.pointCount)), std::string::npos)
          << stop.messages[0];
    } catch (const FileError& error) {
      // A FileError here means the stop did not come before the first point row was read.
      ADD_FAILURE() << c.countText << ": " << error.what() << " " << error.detail();
    }
  }
  // 200 is accepted, and then its rows are missing.
  const InputReadResult r = read(pathWithPoints(200, 0), sampleTurnText());
  EXPECT_EQ(r.kind, Kind::EndOfFile);
  EXPECT_EQ(r.errorDetail, "row 44 is missing: the file ends after row 43");
}

struct FileErrorCase {
  const char* what;
  std::string pathText;
  std::optional<std::string> turnText;  // no TURN_INPUT.txt when empty
  Kind kind;
  const char* file;
  const char* detailStart;
};

// errorDetail is compared by prefix: rfind at position 0 returns 0 only when it starts with
// detailStart. Conversion errors name the row and column range. A label, a comma, NaN, Inf, a tab
// and 1.E39 (out of float range once written with a decimal point) are all rejected. A row over
// 65536 characters gives LineTooLong.
TEST_F(InputFilesTest, ReportsTheCauseTheFileAndTheRow) {
  const std::string path = samplePathText();
  const std::string turn = sampleTurnText();
  const FileErrorCase cases[] = {
      {"an empty path file", "", turn, Kind::EndOfFile, PATH_INPUT_FILE,
       "row 1 is missing: the file is empty"},
      {"path of 30 rows", firstRows(path, 30), turn, Kind::EndOfFile, PATH_INPUT_FILE,
       "row 31 is missing: the file ends after row 30"},
      {"path of 42 rows, count 0", withRow(firstRows(path, 42), 26, 56, "0."), turn,
       Kind::EndOfFile, PATH_INPUT_FILE, "row 43 is missing"},
      {"five point rows for six", firstRows(path, 48), turn, Kind::EndOfFile,
       PATH_INPUT_FILE, "row 49 is missing: the file ends after row 48"},
      {"label in columns 56-70",
       withRow(path, 23, 12, "Altitude Type (0.=Pressure, 1.=True Altitude) =   0."), turn,
       Kind::ConversionError, PATH_INPUT_FILE, "row 23, columns 56-70: "},
      {"comma in a point row", withRow(path, 45, 21, "   29,000."), turn,
       Kind::ConversionError, PATH_INPUT_FILE, "row 45, columns 21-30: "},
      {"no turn file", path, std::nullopt, Kind::NotFound, TURN_INPUT_FILE,
       "No such file or directory"},
      {"a line of 70,000 characters", withRow(path, 9, 1, std::string(70000, '9')), turn,
       Kind::LineTooLong, PATH_INPUT_FILE, "row 9 holds more than 65536 characters"},
      {"turn file of 20 rows", path, firstRows(turn, 20), Kind::EndOfFile, TURN_INPUT_FILE,
       "row 21 is missing: the file ends after row 20"},
      {"turn file of 28 rows", path, firstRows(turn, 28), Kind::EndOfFile, TURN_INPUT_FILE,
       "row 29 is missing"},
      {"NaN", path, withRow(turn, 18, 56, "NaN"), Kind::ConversionError, TURN_INPUT_FILE,
       "row 18, columns 56-70: "},
      {"Inf", path, withRow(turn, 12, 56, "-Inf"), Kind::ConversionError, TURN_INPUT_FILE,
       "row 12, columns 56-70: "},
      {"beyond the float range", withRow(path, 19, 56, "1.E39"), turn, Kind::ConversionError,
       PATH_INPUT_FILE, "row 19, columns 56-70: "},
      {"a tab in a field", withRow(path, 11, 56, "\t12."), turn, Kind::ConversionError,
       PATH_INPUT_FILE, "row 11, columns 56-70: "},
  };
  for (const FileErrorCase& c : cases) {
    const InputReadResult r = read(c.pathText, c.turnText);
    EXPECT_EQ(r.kind, c.kind) << c.what;
    EXPECT_EQ(r.errorPath, fullPathOf(c.file)) << c.what;
    EXPECT_EQ(r.errorDetail.rfind(c.detailStart, 0), 0u)
        << c.what << ": " << r.errorDetail;
  }
}

TEST_F(InputFilesTest, OpensBothFilesFirstAndCreatesNeither) {
  // PATH_INPUT.txt would fail on its first row, but the missing
  // TURN_INPUT.txt is found out first, when both are opened; it is not
  // created.
  const InputReadResult r = read("", std::nullopt);
  EXPECT_EQ(r.kind, Kind::NotFound);
  EXPECT_EQ(r.errorPath, fullPathOf(TURN_INPUT_FILE));
  EXPECT_FALSE(std::filesystem::exists(TURN_INPUT_FILE));
  // The path file is still empty, so reading did not write to it.
  EXPECT_EQ(std::filesystem::file_size(PATH_INPUT_FILE), 0u);
}

TEST_F(InputFilesTest, LeavesBothInputFilesUnchanged) {
  // Trailing blanks on row 13 would be lost if the reader rewrote the file.
  const std::string path = withRow(samplePathText(), 13, 1, "trailing blanks   ");
  read(path, sampleTurnText());
  EXPECT_EQ(readFile(PATH_INPUT_FILE), path);
  EXPECT_EQ(readFile(TURN_INPUT_FILE), sampleTurnText());
}

class SampleFilesTest : public ::testing::Test {
 protected:
  ScratchFolder folder;
};

TEST_F(SampleFilesTest, WritesTheSampleFilesByteForByte) {
  // An older, longer file of the same name is replaced, not overwritten in part.
  writeFile(SAMPLE_PATH_INPUT_FILE, std::string(5000, 'x'));
  writeSampleFiles(RunFolder{});
  EXPECT_EQ(readFile(SAMPLE_PATH_INPUT_FILE),
            readFile(testData("golden/sample/Sample_PATH_INPUT.txt")));
  EXPECT_EQ(readFile(SAMPLE_TURN_INPUT_FILE),
            readFile(testData("golden/sample/Sample_TURN_INPUT.txt")));
}

TEST_F(SampleFilesTest, KeptSampleFilesHaveTheDocumentedShape) {
  // Guards the files under tests/data themselves: 50 and 42 CR LF lines,
  // rows numbered, one trailing blank only on lines 13, 14 and 17 of the
  // path sample.
  const std::string path = samplePathText();
  const std::string turn = sampleTurnText();
  const auto pathRows = testing::crlfLines(path);
  const auto turnRows = testing::crlfLines(turn);
  EXPECT_EQ(pathRows.size(), 50u);
  EXPECT_EQ(turnRows.size(), 42u);
  EXPECT_EQ(testing::joinLines(pathRows), path);
  EXPECT_EQ(testing::joinLines(turnRows), turn);
  for (std::size_t i = 0; i < pathRows.size(); ++i) {
    const bool blankAtEnd = pathRows[i].back() == ' ';
    EXPECT_EQ(blankAtEnd, i + 1 == 13 || i + 1 == 14 || i + 1 == 17) << "row " << i + 1;
    char number[32];
    // Each row starts with a blank and a two-digit row number, such as " 07".
    std::snprintf(number, sizeof number, " %02zu", i + 1);
    EXPECT_EQ(pathRows[i].substr(0, 3), number);
  }
  for (std::size_t i = 0; i < turnRows.size(); ++i) {
    // No turn row ends in a blank.
    EXPECT_NE(turnRows[i].back(), ' ') << "row " << i + 1;
  }
}

}  // namespace
}  // namespace orvek
