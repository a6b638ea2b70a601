#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "model/run_stop.h"
#include "test_support.h"
#include "text/fixed_fields.h"
#include "text/run_name.h"
#include "text/console.h"
#include "text/field_reader.h"
#include "text/input_file.h"
#include "vector_file.h"

namespace orvek {
namespace {

using testing::ScratchFolder;
using testing::writeFile;

// The hand-worked cases of tests/data/vectors/real_input_fields.txt: the
// field's text, its decimals and the float read from it.
TEST(RealInput, ReadsTheDocumentedForms) {
  const std::vector<testing::VectorCase> cases =
      testing::readVectors("real_input_fields.txt", "tif");
  ASSERT_FALSE(cases.empty());
  for (const testing::VectorCase& c : cases) {
    const std::string& field = c.texts[0];
    const int decimals = static_cast<int>(c.values[0]);
    const auto expected = static_cast<float>(c.values[1]);  // exact: read as a float
    const std::optional<float> value = parseRealField(field, decimals);
    ASSERT_TRUE(value.has_value()) << c.where << ": \"" << field << '"';
    EXPECT_EQ(*value, expected) << c.where << ": \"" << field << "\" with d=" << decimals;
  }
}

// The fields of tests/data/vectors/real_input_refused.txt, with their
// decimals.
TEST(RealInput, RefusesWhatIsNotANumber) {
  const std::vector<testing::VectorCase> cases =
      testing::readVectors("real_input_refused.txt", "ti");
  ASSERT_FALSE(cases.empty());
  for (const testing::VectorCase& c : cases) {
    EXPECT_FALSE(parseRealField(c.texts[0], static_cast<int>(c.values[0])).has_value())
        << c.where << ": \"" << c.texts[0] << '"';
  }
}

TEST(RealInput, ConvertsStraightToTheNearestFloat) {
  // Just above the midpoint between 1 and the next float: the nearest float
  // is 1 + 2^-23.  Through double the text would first round to the
  // midpoint itself and then, ties to even, to 1.
  const std::optional<float> value = parseRealField("1.0000000596046447753906251", 0);
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ(*value, 1.0f + 0x1p-23f);
  // The largest float and the first text beyond what rounds to it.
  EXPECT_EQ(parseRealField("3.4028234E38", 0), 3.4028234E38f);
  EXPECT_FALSE(parseRealField("3.4028236E38", 0).has_value());
}

TEST(RealInput, KeepsTheSignOfZero) {
  const std::optional<float> value = parseRealField("-0.0", 1);
  ASSERT_TRUE(value.has_value());
  EXPECT_TRUE(std::signbit(*value));
}

class ReadLinesTest : public ::testing::Test {
 protected:
  ScratchFolder folder;
};

TEST_F(ReadLinesTest, ReadsShortLinesAsBlanksAndSkipsTrailingSlashes) {
  // Line 1 ends at column 63 with "  172.69" in columns 56-63; line 2 has 40
  // columns; the two trailing slashes put the next read on line 5.
  const std::string line1 = std::string(55, 'x') + "  172.69";
  writeFile("in.txt", line1 + "\n" + std::string(40, 'y') + "\r\nthree\nfour\n" +
                          std::string(55, ' ') + "          7.25\n");
  InputTextFile file(RunFolder{}, "in.txt");
  float bearing = -1, blank = -1, next = -1;
  readLines(file, FieldList("T56, F15.6, /, T56, F15.6, 2(/)"), {&bearing, &blank});
  EXPECT_EQ(bearing, 172.69f);
  EXPECT_EQ(blank, 0.0f);
  EXPECT_EQ(file.lineNumber(), 4);
  readLines(file, FieldList("T56, F15.6"), {&next});
  EXPECT_EQ(next, 7.25f);
}

TEST_F(ReadLinesTest, TakesLfAndCrLfLineEnds) {
  writeFile("lf.txt", "   1.5\n   2.5\n");
  writeFile("crlf.txt", "   1.5\r\n   2.5\r\n");
  for (const char* name : {"lf.txt", "crlf.txt"}) {
    InputTextFile file(RunFolder{}, name);
    float a = 0, b = 0;
    readLines(file, FieldList("F6.1"), {&a});
    readLines(file, FieldList("F6.1"), {&b});
    EXPECT_EQ(a, 1.5f) << name;
    EXPECT_EQ(b, 2.5f) << name;
  }
}

TEST_F(ReadLinesTest, ReadsTextFieldsPaddedWithBlanks) {
  writeFile("text.txt", "abcdef\n");
  InputTextFile file(RunFolder{}, "text.txt");
  std::string head, tail;
  readLines(file, FieldList("A3, T5, A4"), {&head, &tail});
  EXPECT_EQ(head, "abc");
  EXPECT_EQ(tail, "ef  ");
}

TEST_F(ReadLinesTest, ReportsTheEndOfTheFileWithItsRow) {
  writeFile("short.txt", "1\n2\n");
  InputTextFile file(RunFolder{}, "short.txt");
  float value = 0;
  try {
    readLines(file, FieldList("3(/), F5.1"), {&value});
    FAIL() << "no error";
  } catch (const FileError& error) {
    EXPECT_EQ(error.cause(), "end-of-file during read");
    EXPECT_EQ(error.path(), (folder.path() / "short.txt").string());
    EXPECT_EQ(error.detail(), "row 3 is missing: the file ends after row 2");
  }
}

TEST_F(ReadLinesTest, ReportsAFieldThatIsNotANumberWithRowAndColumns) {
  writeFile("bad.txt", std::string(1, '\n') + std::string(55, ' ') + "   twelve\n");
  InputTextFile file(RunFolder{}, "bad.txt");
  float value = 0;
  try {
    readLines(file, FieldList("/, T56, F15.6"), {&value});
    FAIL() << "no error";
  } catch (const FileError& error) {
    EXPECT_EQ(error.cause(), "input conversion error");
    EXPECT_EQ(error.path(), (folder.path() / "bad.txt").string());
    EXPECT_EQ(error.detail(),
              "row 2, columns 56-70: \"   twelve      \" is not a number (or is too large)");
  }
}


struct RunNameCase {
  const char* typed;
  const char* expected;  // before padding to 40
};

TEST(RunName, TakesTheFirstWordOfTheLine) {
  const RunNameCase cases[] = {
      {"Oxygen_12min_West", "Oxygen_12min_West"},
      {"   Oxygen_12min_West   trailing words", "Oxygen_12min_West"},
      {"north,south", "north"},
      {"north/south", "north"},
      {"\tTabbed", "Tabbed"},
      {"'two words, and more' ignored", "two words, and more"},
      {"\"it\"\"s\"", "it\"s"},
      {"'O''Hare'", "O'Hare"},
      {"'unterminated name", "unterminated name"},
      {"/", ""},
      {",", ""},
  };
  for (const RunNameCase& c : cases) {
    const std::optional<std::string> name = runNameFromLine(c.typed);
    ASSERT_TRUE(name.has_value()) << c.typed;
    EXPECT_EQ(*name, c.expected) << c.typed;
  }
  EXPECT_FALSE(runNameFromLine("").has_value());
  EXPECT_FALSE(runNameFromLine("    ").has_value());
}

std::optional<std::string> typeRunName(const std::string& typed, std::string& shown) {
  std::istringstream in(typed);
  std::ostringstream out;
  Console console(in, out);
  std::optional<std::string> name = readRunName(console);
  shown = out.str();
  return name;
}

TEST(RunName, SkipsBlankLinesAndPadsOrCutsToForty) {
  std::string shown;
  EXPECT_EQ(typeRunName("\n   \r\nOxygen_12min_West\n", shown),
            "Oxygen_12min_West" + std::string(23, ' '));
  EXPECT_EQ(shown, "");
  const std::string longName(50, 'n');
  EXPECT_EQ(typeRunName(longName + "\n", shown), std::string(40, 'n'));
}

TEST(RunName, AsksAgainForAQuotedNameHoldingASlash) {
  std::string shown;
  EXPECT_EQ(typeRunName("'a/b'\nsafe\n", shown), "safe" + std::string(36, ' '));
  EXPECT_EQ(shown,
            " ERROR - The run name names the KML output file and may not hold a slash.\r\n"
            "         Enter the run name again.\r\n");
}

TEST(RunName, EndsWithoutANameWhenTheConsoleInputEnds) {
  std::string shown;
  EXPECT_FALSE(typeRunName("", shown).has_value());
  EXPECT_FALSE(typeRunName("\n  \n", shown).has_value());
  EXPECT_FALSE(typeRunName("'a/b'\n", shown).has_value());
}

}  // namespace
}  // namespace orvek
