// The reader of the tests' hand-worked vectors (tests/vector_file.h): the
// kinds of field it takes, and a line that does not match its layout
// failing with the file and the line.
#include "vector_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "test_support.h"

namespace orvek {
namespace {

using testing::readVectorFile;
using testing::ScratchFolder;
using testing::VectorCase;
using testing::writeFile;

TEST(VectorFile, ReadsNumbersFloatsWholeNumbersAndQuotedTexts) {
  ScratchFolder folder;
  writeFile("cases.txt",
            "# value  float  whole  text\n"
            "\n"
            "   # an indented comment\n"
            "  0.1    0.1    -12    \"  12.50\"   # a comment after a case\n"
            "0x1.f3fffffffffffp+10 0x1.99999ap-4 0 \"say \\\"hi\\\" \\\\ #\"\r\n"
            "-0.0\t-inf\t+7\t\"\\r\\n\\t\\x41\\x7e\"\n"
            "nan 1e-50 9007199254740992 \"\"\n");
  const std::vector<VectorCase> cases = readVectorFile(folder.path() / "cases.txt", "nfit");
  ASSERT_EQ(cases.size(), 4u);
  EXPECT_EQ(cases[0].line, 4);
  EXPECT_EQ(cases[0].where, "cases.txt, line 4");
  EXPECT_EQ(cases[0].values, (std::vector<double>{0.1, double{0.1f}, -12.0}));
  EXPECT_EQ(cases[0].texts, (std::vector<std::string>{"  12.50"}));
  // Hex floats name a double and a float exactly; a CR before the line
  // feed is a blank.
  EXPECT_EQ(cases[1].line, 5);
  EXPECT_EQ(cases[1].values, (std::vector<double>{std::nextafter(2000.0, 0.0), 0x1.99999ap-4, 0}));
  EXPECT_EQ(cases[1].texts, (std::vector<std::string>{"say \"hi\" \\ #"}));
  EXPECT_TRUE(std::signbit(cases[2].values[0]));
  EXPECT_EQ(cases[2].values[1], -INFINITY);
  EXPECT_EQ(cases[2].values[2], 7.0);
  EXPECT_EQ(cases[2].texts, (std::vector<std::string>{"\r\n\tA~"}));
  // A float below the smallest one is taken as it rounds, to zero.
  EXPECT_TRUE(std::isnan(cases[3].values[0]));
  EXPECT_EQ(cases[3].values[1], 0.0);
  EXPECT_EQ(cases[3].values[2], 9007199254740992.0);
  EXPECT_EQ(cases[3].texts, (std::vector<std::string>{""}));
}

TEST(VectorFile, KeepsTheFormOfAFileOfNumbers) {
  ScratchFolder folder;
  writeFile("numbers.txt", "# lat lon\n 45.5 -7.25\n");
  const std::vector<VectorCase> cases = readVectorFile(folder.path() / "numbers.txt", "nn");
  ASSERT_EQ(cases.size(), 1u);
  EXPECT_EQ(cases[0].values, (std::vector<double>{45.5, -7.25}));
  EXPECT_TRUE(cases[0].texts.empty());
}

struct MalformedVectorCase {
  const char* line;
  const char* layout;
  const char* message;  // after "<path>, line 3: "
};

TEST(VectorFile, AMalformedLineFailsNamingTheFileAndTheLine) {
  const MalformedVectorCase cases[] = {
      {"1.5 x2", "nn", "field 2: \"x2\" is not a number"},
      {"1.5", "nn", "1 fields instead of 2"},
      {"1.5 2 3", "nn", "3 fields instead of 2"},
      {"1.5 2 # 3", "nnn", "2 fields instead of 3"},
      {"2.5 \"x\"", "ii", "field 1: \"2.5\" is not a whole number"},
      {"1 \"x\"", "in", "field 2: a quoted text where a number belongs"},
      {"1 x", "it", "field 2: \"x\" is not a quoted text"},
      {"1 \"open", "it", "field 2: a text without its closing quote"},
      {"1 \"ends in \\\"", "it", "field 2: a text without its closing quote"},
      {"1 \"a\"b", "it", "field 2: no blank after the closing quote of a text"},
      {"1 \"\\q\"", "it", "field 2: an unknown escape \\q in a text"},
      {"1 \"\\x4\"", "it", "field 2: \\x without two hexadecimal digits"},
      {"1 \"a\tb\"", "it", "field 2: a control character in a text (write \\r, \\n, \\t or \\xHH)"},
      {"1e39 1", "fi", "field 1: \"1e39\" is out of range"},
      {"1e309 1", "ni", "field 1: \"1e309\" is out of range"},
      {"1 9007199254740993", "ni", "field 2: \"9007199254740993\" is out of range"},
  };
  for (const MalformedVectorCase& c : cases) {
    SCOPED_TRACE(c.line);
    ScratchFolder folder;
    writeFile("bad.txt", std::string("# a comment\n\n") + c.line + "\n1 2 3\n");
    const std::string path = (folder.path() / "bad.txt").string();
    try {
      readVectorFile(path, c.layout);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()), path + ", line 3: " + c.message);
    }
  }
}

TEST(VectorFile, AMissingFileFailsNamingIt) {
  ScratchFolder folder;
  const std::string path = (folder.path() / "none.txt").string();
  try {
    readVectorFile(path, "n");
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()), "cannot open " + path);
  }
}

}  // namespace
}  // namespace orvek
