// The command line: options alone and together, usage errors, help and
// version, and which console stream each kind of line goes to.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "program_run.h"
#include "test_support.h"

namespace orvek {
namespace {

namespace fs = std::filesystem;
using testing::crlfLines;
using testing::ProgramRun;
using testing::namesIn;
using testing::readFile;
using testing::testData;
using testing::withRow;
using testing::writeFile;

const std::string WAIT_PROMPT = " Press ENTER to continue.\r\n";
const std::string SAMPLE_KML = "OrvekOUT_Oxygen_12min_West.kml";

std::string golden(const std::string& file) {
  return readFile(testData("golden/sample/" + file));
}

bool endsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

class CommandLineTest : public ::testing::Test {
 protected:
  void writeSampleInputs(const fs::path& where) const {
    writeFile(where / "PATH_INPUT.txt", golden("PATH_INPUT.txt"));
    writeFile(where / "TURN_INPUT.txt", golden("TURN_INPUT.txt"));
  }

  ProgramRun run(const std::vector<std::string>& arguments, const std::string& input = "") {
    ProgramRun result = testing::runProgram(folder.path(), input, arguments);
    EXPECT_FALSE(result.timedOut);
    return result;
  }

  testing::ScratchFolder folder;
};

// Each option alone and with the others: the run completes, and the options
// decide where the files go, whether the name is read and whether the run
// waits for Enter.
TEST_F(CommandLineTest, OptionsAloneAndCombined) {
  struct Case {
    std::vector<std::string> arguments;
    std::string input;
    bool waits;
    std::string kml;
  };
  const std::string sub = "run folder";
  const Case cases[] = {
      {{}, "Oxygen_12min_West\n\n", true, SAMPLE_KML},
      {{"--name", "West"}, "\n", true, "OrvekOUT_West.kml"},
      {{"--name=West"}, "\n", true, "OrvekOUT_West.kml"},
      {{"--no-wait"}, "Oxygen_12min_West\n", false, SAMPLE_KML},
      {{"--dir", sub}, "Oxygen_12min_West\n\n", true, SAMPLE_KML},
      {{"-C", sub}, "Oxygen_12min_West\n\n", true, SAMPLE_KML},
      {{"--name", "'Two words'", "--no-wait"}, "", false, "OrvekOUT_Two words.kml"},
      {{"-C", sub, "--no-wait", "--name", "West"}, "", false, "OrvekOUT_West.kml"},
  };
  for (const Case& c : cases) {
    const std::string what = ::testing::PrintToString(c.arguments);
    folder.clear();
    const bool inSub = std::find(c.arguments.begin(), c.arguments.end(), sub) != c.arguments.end();
    const fs::path where = inSub ? folder.path() / sub : folder.path();
    fs::create_directories(where);
    writeSampleInputs(where);
    const ProgramRun result = run(c.arguments, c.input);
    EXPECT_EQ(result.exitStatus, 0) << what << result.errors;
    EXPECT_EQ(result.errors, "") << what;
    EXPECT_EQ(endsWith(result.console, WAIT_PROMPT), c.waits) << what;
    EXPECT_TRUE(fs::exists(where / c.kml)) << what;
    EXPECT_TRUE(testing::sameText(readFile(where / "Tracks.txt"), golden("Tracks.txt"))) << what;
    if (inSub) {
      EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{sub}) << what;
    }
    // With --name nothing is read for the name: no prompt input is needed.
    const bool named = std::any_of(c.arguments.begin(), c.arguments.end(), [](const std::string& a) {
      return a.rfind("--name", 0) == 0;
    });
    if (named) {
      EXPECT_NE(result.console.find(" ( example: \"Oxygen_12min_West\" )\r\n Initial Total"),
                std::string::npos)
          << what;
    }
  }
}

// A usage error: one line on standard error naming what was wrong and
// pointing to --help; exit status 64; no file touched, not even the input
// files created.
TEST_F(CommandLineTest, UsageErrorsTouchNoFile) {
  struct Case {
    std::vector<std::string> arguments;
    std::string named;  // what the message must name
  };
  const Case cases[] = {
      {{"--frobnicate"}, "'--frobnicate'"},
      {{"-x"}, "'-x'"},
      {{"stray"}, "'stray'"},
      {{"--no-wait", "stray"}, "'stray'"},
      {{"--name"}, "'--name'"},
      {{"--dir"}, "'--dir'"},
      {{"-C"}, "'-C'"},
      {{"--no-wait=yes"}, "'--no-wait'"},
      {{"--name", "a\x01" "b"}, "control character"},
      {{"--name", "caf\xC3"}, "not UTF-8"},
      {{"--name", "'North/South'"}, "slash"},
      {{"--name", ""}, "empty"},
  };
  for (const Case& c : cases) {
    const std::string what = ::testing::PrintToString(c.arguments);
    const ProgramRun result = run(c.arguments, "Oxygen_12min_West\n\n");
    EXPECT_EQ(result.exitStatus, 64) << what;
    EXPECT_EQ(result.console, "") << what;
    EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << what;
    EXPECT_NE(result.errors.find(c.named), std::string::npos) << what << result.errors;
    EXPECT_TRUE(result.errors.rfind("orvek: ", 0) == 0) << what << result.errors;
    EXPECT_TRUE(namesIn(folder.path()).empty()) << what;
  }
}

TEST_F(CommandLineTest, HelpAndVersionTouchNoFile) {
  writeSampleInputs(folder.path());
  const std::set<std::string> before = namesIn(folder.path());
  for (const std::string option : {"--help", "-h"}) {
    const ProgramRun result = run({option});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.errors, "");
    EXPECT_TRUE(result.console.rfind("Usage: orvek [OPTION]...\n", 0) == 0) << result.console;
    for (const char* part : {"--name NAME", "--no-wait", "--dir DIR", "-C DIR", "--help",
                             "--version", "PATH_INPUT.txt", "TURN_INPUT.txt", "Tracks.txt",
                             "allTracks.txt", "OrvekOUT_<run name>.kml", "--wgs84",
                             "OrvekWGS84_<run name>.csv", "Exit status", "64"}) {
      EXPECT_NE(result.console.find(part), std::string::npos) << part;
    }
  }
  const ProgramRun version = run({"--version"});
  EXPECT_EQ(version.exitStatus, 0);
  EXPECT_EQ(version.console, "orvek (ORVEK) 1.04\n");
  EXPECT_EQ(namesIn(folder.path()), before);
  EXPECT_EQ(readFile(folder.path() / "PATH_INPUT.txt"), golden("PATH_INPUT.txt"));
}

TEST_F(CommandLineTest, AFolderThatCannotBeEnteredIsAFileError) {
  const ProgramRun result = run({"--dir", "missing", "--no-wait"});
  EXPECT_EQ(result.exitStatus, 2);
  EXPECT_EQ(result.console, "");
  EXPECT_EQ(result.errors, "\r\n ERROR - cannot enter the folder\r\n   File: " +
                               (folder.path() / "missing").string() +
                               "\r\n   No such file or directory\r\n");
  EXPECT_TRUE(namesIn(folder.path()).empty());
}

// Reports, stop messages and warnings on standard error, all else on
// standard output: a file error and a stop leave standard output with the
// dialogue only.
TEST_F(CommandLineTest, ReportsAndStopsGoToStandardError) {
  writeFile(folder.path() / "PATH_INPUT.txt", golden("PATH_INPUT.txt"));
  const ProgramRun fileError = run({"--no-wait"}, "Oxygen_12min_West\n");
  EXPECT_EQ(fileError.exitStatus, 2);
  EXPECT_EQ(fileError.console.find("ERROR"), std::string::npos) << fileError.console;
  EXPECT_NE(fileError.errors.find(" ERROR - end-of-file during read\r\n"), std::string::npos);

  folder.clear();
  writeFile(folder.path() / "PATH_INPUT.txt", golden("PATH_INPUT.txt"));
  writeFile(folder.path() / "TURN_INPUT.txt", withRow(golden("TURN_INPUT.txt"), 5, 56, "4."));
  const ProgramRun stop = run({"--no-wait"}, "Oxygen_12min_West\n");
  EXPECT_EQ(stop.exitStatus, 1);
  EXPECT_EQ(stop.console.find("ERROR"), std::string::npos) << stop.console;
  EXPECT_EQ(stop.console.find("Press ENTER"), std::string::npos) << stop.console;
  EXPECT_EQ(stop.errors,
            " ERROR - Amount of Turns Exceeds 3 Turns.\r\n"
            "         Re-Start, and set amount of turns to less than 3.\r\n");
}

}  // namespace
}  // namespace orvek
