// Every complete run kept under tests/data/golden, as one table: each folder
// holds the two input files, the console input (stdin.txt) and every byte
// the run must write.  A folder added there is a new case of the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "golden_runs.h"
#include "program_run.h"
#include "test_support.h"

namespace orvek {
namespace {

namespace fs = std::filesystem;
using testing::crlfLines;
using testing::joinLines;
using testing::ProgramRun;
using testing::namesIn;
using testing::readFile;
using testing::sameText;
using testing::goldenRunNames;
using testing::goldenTestName;
using testing::testData;

// Written to the folder before the run; read but never changed by it.
const std::set<std::string> INPUT_NAMES = {"PATH_INPUT.txt", "TURN_INPUT.txt"};
// Kept beside the expected files, not written by the run.
const std::set<std::string> RUN_DESCRIPTION = {"stdin.txt", "console.txt"};

// Every file of a golden folder that the run writes, by name.
std::set<std::string> expectedOutputs(const fs::path& golden) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(golden)) {
    const std::string name = entry.path().filename().string();
    if (!RUN_DESCRIPTION.contains(name)) names.insert(name);
  }
  return names;
}

// The console text without its last line, the prompt of the wait for Enter,
// whose wording is free.
std::string withoutWaitPrompt(const std::string& console) {
  std::vector<std::string> lines = crlfLines(console);
  if (!lines.empty()) lines.pop_back();
  return joinLines(lines);
}

// The console text without the two lines of the prompt for the run name,
// which a run given its name with --name does not show.
std::string withoutPrompt(const std::string& console) {
  std::vector<std::string> lines = crlfLines(console);
  const auto prompt = std::find(lines.begin(), lines.end(),
                                " ENTER character inputs to identify KML output file to be generated.");
  if (prompt != lines.end() && prompt + 1 != lines.end() &&
      *(prompt + 1) == " ( example: \"Oxygen_12min_West\" )") {
    lines.erase(prompt, prompt + 2);
  }
  return joinLines(lines);
}

class GoldenRunTest : public ::testing::TestWithParam<std::string> {
 protected:
  fs::path goldenFolder() const { return testData("golden/" + GetParam()); }

  // The inputs of the golden folder copied into a fresh working folder.
  void copyInputs() const {
    for (const std::string& name : INPUT_NAMES) {
      fs::copy_file(goldenFolder() / name, folder.path() / name);
    }
  }

  void expectGoldenFiles() const {
    for (const std::string& name : expectedOutputs(goldenFolder())) {
      EXPECT_TRUE(sameText(readFile(folder.path() / name), readFile(goldenFolder() / name))) << name;
    }
    EXPECT_EQ(namesIn(folder.path()), expectedOutputs(goldenFolder()));
  }

  testing::ScratchFolder folder;
};

TEST_P(GoldenRunTest, WritesEveryExpectedByte) {
  copyInputs();
  const ProgramRun run = testing::runProgram(folder.path(), readFile(goldenFolder() / "stdin.txt"));
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.errors, "");
  const std::string expectedConsole = readFile(goldenFolder() / "console.txt");
  EXPECT_TRUE(sameText(withoutWaitPrompt(run.console), withoutWaitPrompt(expectedConsole)));
  EXPECT_EQ(crlfLines(run.console).size(), crlfLines(expectedConsole).size());
  expectGoldenFiles();
}

// The same run from a script: the name given, no wait, the folder named,
// started from another folder and with no console input at all.
TEST_P(GoldenRunTest, WritesEveryExpectedByteWithNameNoWaitAndFolderOptions) {
  copyInputs();
  // The first line of the console input is the run name.
  const std::string input = readFile(goldenFolder() / "stdin.txt");
  const std::string name = input.substr(0, input.find_first_of("\r\n"));
  testing::ScratchFolder elsewhere;
  const ProgramRun run = testing::runProgram(
      elsewhere.path(), "", {"--name", name, "--no-wait", "--dir", folder.path().string()});
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.errors, "");
  EXPECT_TRUE(sameText(run.console,
                       withoutPrompt(withoutWaitPrompt(readFile(goldenFolder() / "console.txt")))));
  expectGoldenFiles();
  EXPECT_TRUE(namesIn(elsewhere.path()).empty());
}

INSTANTIATE_TEST_SUITE_P(Golden, GoldenRunTest, ::testing::ValuesIn(goldenRunNames()),
                         goldenTestName);

}  // namespace
}  // namespace orvek
