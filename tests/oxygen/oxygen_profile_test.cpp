#include "oxygen/oxygen_profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <tuple>
#include <vector>

#include "model/run_stop.h"
#include "test_support.h"

namespace orvek {
namespace {

using testing::ScratchFolder;
using testing::writeFile;

std::vector<std::pair<double, double>> rowsOf(const OxygenProfile& profile) {
  std::vector<std::pair<double, double>> rows;
  for (const OxygenProfileRow& row : profile.rows) rows.emplace_back(row.minutes, row.altitudeFeet);
  return rows;
}

// Comma, blanks or a tab between the two numbers; comments, blank lines
// and a first line of column names skipped; LF or CR LF.
TEST(OxygenProfileFile, ReadsTheRowsOfEveryLayout) {
  const ScratchFolder folder;
  writeFile("p.txt",
            "# 12-minute chemical oxygen\r\n"
            "minutes, altitude_ft\r\n"
            "\r\n"
            "0, 30000\r\n"
            "  3.5\t18000  \n"
            "# a comment between rows\n"
            "10.5   17200\n"
            "+12 ,1E4\n");
  const OxygenProfile profile = readOxygenProfile(RunFolder{}, "p.txt");
  const std::vector<std::pair<double, double>> expected = {
      {0.0, 30000.0}, {3.5, 18000.0}, {10.5, 17200.0}, {12.0, 10000.0}};
  EXPECT_EQ(rowsOf(profile), expected);
  EXPECT_EQ(profile.rows[1].line, 5);
  EXPECT_EQ(profile.fullPath, (folder.path() / "p.txt").string());
  EXPECT_EQ(profile.sha256.size(), 64u);
}

// Each fault names the file, the line and what is wrong.
TEST(OxygenProfileFile, RefusesWhatIsNotAProfile) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"one row", "0, 30000\n", "only one row"},
      {"no row", "# nothing\nminutes, feet\n", "no rows"},
      {"decreasing time", "0, 30000\n4, 14000\n3, 12000\n",
       "line 3: the time 3 min does not increase on 4 min of line 2"},
      {"repeated time", "0, 30000\n4, 14000\n4, 12000\n",
       "line 3: the time 4 min does not increase on 4 min of line 2"},
      {"first time 5", "5, 30000\n10, 14000\n", "line 1: the first time is 5 min; the profile starts at 0 min"},
      {"text in a value", "0, 30000\n4, high\n", "line 2: the altitude 'high' is not a number"},
      {"text after a number", "0, 30000\n4min, 14000\n", "line 2: the time '4min' is not a number"},
      {"NaN", "0, 30000\nnan, 14000\n", "line 2: the time 'nan' is not a finite number"},
      {"infinity", "0, inf\n4, 14000\n", "line 1: the altitude 'inf' is not a finite number"},
      {"three numbers", "0, 30000\n4, 14000, 3\n", "line 2: '4, 14000, 3' is not a row of two numbers"},
      {"one number", "0, 30000\n4\n", "line 2: '4' is not a row of two numbers"},
      {"names after a row", "0, 30000\nminutes, feet\n", "line 2: the time 'minutes' is not a number"},
  };
  const ScratchFolder folder;
  for (const auto& [name, text, detail] : cases) {
    writeFile("p.txt", text);
    try {
      readOxygenProfile(RunFolder{}, "p.txt");
      ADD_FAILURE() << name << ": read";
    } catch (const FileError& error) {
      EXPECT_EQ(error.cause(), "error in the oxygen profile") << name;
      EXPECT_EQ(error.path(), (folder.path() / "p.txt").string()) << name;
      EXPECT_EQ(error.detail(), detail) << name;
    }
  }
}

// A folder or a FIFO is refused before anything is read from it, as the
// input files are; a missing profile is not found.
TEST(OxygenProfileFile, RefusesAFolderAFifoAndAMissingFile) {
  const ScratchFolder folder;
  std::filesystem::create_directory("folder");
  ASSERT_EQ(::mkfifo("fifo", 0600), 0);
  const std::tuple<const char*, std::string> cases[] = {
      {"folder", "Is a directory"},
      {"fifo", "Is a FIFO (named pipe), not a regular file"},
  };
  for (const auto& [name, detail] : cases) {
    try {
      readOxygenProfile(RunFolder{}, name);
      ADD_FAILURE() << name;
    } catch (const FileError& error) {
      EXPECT_EQ(error.detail(), detail) << name;
    }
  }
  try {
    readOxygenProfile(RunFolder{}, "missing.txt");
    ADD_FAILURE() << "missing";
  } catch (const FileError& error) {
    EXPECT_EQ(error.cause(), "not found in " + folder.path().string());
  }
}

// Linear between rows, the last altitude after the last row, the first
// before the first.
TEST(OxygenProfileLimit, IsLinearBetweenRowsAndHoldsAfterTheLast) {
  OxygenProfile profile;
  profile.rows = {{0.0, 30000.0, 1}, {4.0, 14000.0, 2}, {12.0, 10000.0, 3}};
  const std::pair<double, double> cases[] = {
      {0.0, 30000.0},  {1.0, 26000.0},  {4.0, 14000.0}, {8.0, 12000.0},
      {12.0, 10000.0}, {30.0, 10000.0}, {-1.0, 30000.0},
  };
  for (const auto& [minutes, feet] : cases) {
    EXPECT_EQ(oxygenLimitFeet(profile, minutes), feet) << minutes;
  }
}

}  // namespace
}  // namespace orvek
