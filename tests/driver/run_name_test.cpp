// Run names typed at the prompt: refused, cut and warned about as a user of
// any language would expect, and every KML document written stays readable
// by XML readers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "program_run.h"
#include "test_support.h"

namespace orvek {
namespace {

namespace fs = std::filesystem;
using testing::ProgramRun;
using testing::readFile;
using testing::testData;
using testing::writeFile;

struct RunNameCase {
  const char* what;
  std::string typed;     // the console input
  std::string fileName;  // the KML document written
  bool refusedFirst;     // a refusal shown before the name is taken
  std::string warning;   // a text of the warning on standard error, or empty
};

// 45 characters of two bytes each: cut to 40 characters, 80 bytes.
const std::string LONG_GREEK = [] {
  std::string name;
  for (int i = 0; i < 45; ++i) name += "\xCE\xB1";  // U+03B1
  return name;
}();
const std::string CUT_GREEK = LONG_GREEK.substr(0, 80);

bool xmllintAccepts(const fs::path& file) {
  return testing::shell("xmllint --noout " + testing::shellQuoted(file.string())) == 0;
}

TEST(RunNames, TypedNamesAreRefusedCutOrTakenWithAWarning) {
  const RunNameCase cases[] = {
      {"plain", "West\n\n", "OrvekOUT_West.kml", false, ""},
      {"multi-byte name over 40 characters", LONG_GREEK + "\n\n",
       "OrvekOUT_" + CUT_GREEK + ".kml", false, "cut to 40 characters: \"" + CUT_GREEK + "\""},
      {"a tab-free control character", "ab\x01" "cd\nWest\n\n", "OrvekOUT_West.kml", true, ""},
      {"DEL", "ab\x7F" "cd\nWest\n\n", "OrvekOUT_West.kml", true, ""},
      {"an escape sequence", "\x1B[31mred\nWest\n\n", "OrvekOUT_West.kml", true, ""},
      {"a Latin-1 byte", "caf\xE9\nWest\n\n", "OrvekOUT_West.kml", true, ""},
      {"a cut UTF-8 sequence", "caf\xC3\nWest\n\n", "OrvekOUT_West.kml", true, ""},
      {"an overlong form", "\xC0\xAF" "x\nWest\n\n", "OrvekOUT_West.kml", true, ""},
      {"an empty quoted name", "\"\"\nWest\n\n", "OrvekOUT_West.kml", true, ""},
      {"a quoted name of blanks", "'   '\nWest\n\n", "OrvekOUT_West.kml", true, ""},
      {"a name with a blank", "My run 1\n\n", "OrvekOUT_My.kml", false, "\"My\" is used"},
      {"a quoted name with blanks", "'My run 1'\n\n", "OrvekOUT_My run 1.kml", false, ""},
      {"markup characters", "\"R&D <1> 'q'\"\n\n", "OrvekOUT_R&D <1> 'q'.kml", false, ""},
      {"accented, 40 characters exactly",
       std::string("\xC3\xA9") + std::string(39, 'e') + "\n\n",
       "OrvekOUT_\xC3\xA9" + std::string(39, 'e') + ".kml", false, ""},
  };
  for (const RunNameCase& c : cases) {
    SCOPED_TRACE(c.what);
    testing::ScratchFolder folder;
    writeFile(folder.path() / "PATH_INPUT.txt", readFile(testData("golden/sample/PATH_INPUT.txt")));
    writeFile(folder.path() / "TURN_INPUT.txt", readFile(testData("golden/sample/TURN_INPUT.txt")));
    const ProgramRun run = testing::runProgram(folder.path(), c.typed);
    EXPECT_EQ(run.exitStatus, 0);
    ASSERT_TRUE(fs::exists(folder.path() / c.fileName)) << run.console << run.errors;
    EXPECT_TRUE(xmllintAccepts(folder.path() / c.fileName));
    EXPECT_EQ(run.console.find(" ERROR - The run name") != std::string::npos, c.refusedFirst)
        << run.console;
    if (c.refusedFirst) {
      EXPECT_NE(run.console.find("         Enter the run name again.\r\n"), std::string::npos);
    }
    if (c.warning.empty()) {
      EXPECT_EQ(run.errors, "");
    } else {
      // The warning, and after the closing text the count of warnings.
      EXPECT_TRUE(run.errors.rfind(" WARNING - The run name", 0) == 0) << run.errors;
      EXPECT_NE(run.errors.find(c.warning), std::string::npos) << run.errors;
      EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 2) << run.errors;
      EXPECT_TRUE(run.errors.ends_with("\r\n 1 warning: the run used the values as read\r\n"))
          << run.errors;
    }
  }
}

// The document name is padded to 80 characters, not bytes.
TEST(RunNames, TheDocumentNameIsPaddedByCharacters) {
  testing::ScratchFolder folder;
  writeFile(folder.path() / "PATH_INPUT.txt", readFile(testData("golden/sample/PATH_INPUT.txt")));
  writeFile(folder.path() / "TURN_INPUT.txt", readFile(testData("golden/sample/TURN_INPUT.txt")));
  const ProgramRun run = testing::runProgram(folder.path(), "\xCE\xB1\xCE\xB2\n\n");
  ASSERT_EQ(run.exitStatus, 0);
  const std::string name = "OrvekOUT_\xCE\xB1\xCE\xB2.kml";  // 15 characters
  const std::string kml = readFile(folder.path() / name);
  EXPECT_NE(kml.find("\r\n  <name>" + name + std::string(65, ' ') + "</name>\r\n"),
            std::string::npos);
}

}  // namespace
}  // namespace orvek
