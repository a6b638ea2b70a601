#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "model/track_table.h"
#include "text/fixed_fields.h"
#include "vector_file.h"

namespace orvek {
namespace {

// Every case of a file of hand-worked real fields (tests/data/vectors): the
// value as a float, the width, the decimals and the text of the field.
void expectFixedFields(const std::string& file) {
  const std::vector<testing::VectorCase> cases = testing::readVectors(file, "fiit");
  ASSERT_FALSE(cases.empty()) << file;
  for (const testing::VectorCase& c : cases) {
    const float value = static_cast<float>(c.values[0]);  // exact: read as a float
    const int width = static_cast<int>(c.values[1]), decimals = static_cast<int>(c.values[2]);
    EXPECT_EQ(formatFixed(value, width, decimals), c.texts[0])
        << c.where << ": " << value << " in F" << width << "." << decimals;
  }
}

// The files write the unset value as its number.
static_assert(UNSET_VALUE == 9.0E20f);

TEST(FixedOutput, WritesTheDocumentedExamples) {
  expectFixedFields("fixed_output_examples.txt");
}

TEST(FixedOutput, DropsTheLeadingZeroOnlyWhenTheFieldIsTooNarrow) {
  expectFixedFields("fixed_output_narrow_fields.txt");
}

TEST(FixedOutput, WritesNonFiniteValuesAsAsterisks) {
  expectFixedFields("fixed_output_non_finite.txt");
}

// The reference: the C library's correctly rounded conversion of the exact
// binary value, right-aligned by printf itself.  Where the field has room
// for the leading zero the two must agree character for character; where
// printf's text is wider than the field the result is all asterisks (or the
// text without its leading zero).  Exact halfway values are drawn too (about
// 40,000 of the pairs: floats with few bits after the point, such as 2.5 in
// F7.0), and they agree only because both sides round a tie to the even
// neighbour; the ties are tested on purpose below.
TEST(FixedOutput, AgreesWithTheCLibraryOverManyValues) {
  std::mt19937 random(20261217);
  std::uniform_int_distribution<std::uint32_t> bits;
  // The fields of the program, and wide ones that show every digit of any
  // float up to 7 and up to 12 decimals.
  const int widths[][2] = {{10, 6}, {12, 6}, {8, 1},  {7, 1},  {6, 1},  {5, 1},  {7, 3},
                           {9, 5},  {10, 5}, {9, 3},  {7, 0},  {7, 2},  {50, 7}, {55, 12}};
  int checked = 0;
  for (int i = 0; i < 200000; ++i) {
    std::uint32_t pattern = bits(random);
    // Keep most values in the range the fields can show; every fourth one
    // anywhere in the float range.
    if (i % 4 != 0) pattern = (pattern & 0x807fffffu) | ((110u + pattern % 40u) << 23);
    if ((pattern & 0x7f800000u) == 0x7f800000u) continue;  // not finite
    float value;
    std::memcpy(&value, &pattern, sizeof value);
    for (const auto& wd : widths) {
      const int w = wd[0];
      const int d = wd[1];
      char reference[128];
      if (d == 0) {
        std::snprintf(reference, sizeof reference, "%*.0f.", w - 1, static_cast<double>(value));
      } else {
        std::snprintf(reference, sizeof reference, "%*.*f", w, d, static_cast<double>(value));
      }
      const std::string expected = reference;
      const std::string actual = formatFixed(value, w, d);
      ASSERT_EQ(actual.size(), static_cast<std::size_t>(w));
      if (value < 0.0f && expected.find_first_of("123456789") == std::string::npos) {
        continue;  // a negative value that rounds to zero: its sign is free
      }
      if (expected.size() == static_cast<std::size_t>(w)) {
        ASSERT_EQ(actual, expected) << "F" << w << "." << d << " of " << value;
      } else if (std::fabs(value) >= 1.0f) {
        ASSERT_EQ(actual, std::string(static_cast<std::size_t>(w), '*'))
            << "F" << w << "." << d << " of " << value;
      }
      ++checked;
    }
  }
  EXPECT_GT(checked, 1000000);
}

// A value exactly halfway between two results of d decimals (a float's
// binary fraction ends at that place) goes to the even neighbour, as the C
// library rounds; the choice is free for the program, this one is kept.
TEST(FixedOutput, RoundsExactTiesToTheEvenNeighbour) {
  expectFixedFields("fixed_output_ties.txt");
}

// The hand-worked cases of tests/data/vectors/integer_output_fields.txt: the
// value, the width and the text of the field.
TEST(IntegerOutput, RightAlignsAndOverflowsToAsterisks) {
  const std::vector<testing::VectorCase> cases =
      testing::readVectors("integer_output_fields.txt", "iit");
  ASSERT_FALSE(cases.empty());
  for (const testing::VectorCase& c : cases) {
    const auto value = static_cast<std::int64_t>(c.values[0]);
    const int width = static_cast<int>(c.values[1]);
    std::string field(static_cast<std::size_t>(width), ' ');
    writeInteger(field.data(), value, width);
    EXPECT_EQ(field, c.texts[0]) << c.where << ": " << value << " in I" << width;
  }
}

struct LinesCase {
  const char* fields;
  std::initializer_list<FieldValue> values;
  const char* expected;
};

TEST(LineOutput, LaysOutFieldListsByColumns) {
  const FieldList listingLine(
      "T1, I3, T5, F10.6, T17, F12.6, T30, F8.1, T40, F7.1, T49, F7.1, T58, F6.1, T66, F5.1");
  EXPECT_EQ(formatLines(listingLine, {1, -0.03008f, -78.512139f, 0.0f, 29000.0f, UNSET_VALUE,
                                      172.69f, 0.0f}),
            "  1  -0.030080    -78.512138      0.0  29000.0  *******   172.7    0.0\r\n");

  const FieldList header(
      R"(1X, "Initial Total TRK points = ", I3, /,)"
      R"( T2, "          LAT         LONG      TRK     Palt     Elev   ", "  Thdg   Time", /,)"
      R"( T2, "   ----------  -----------  --------  -------  -------  ", "------  -----")");
  EXPECT_EQ(formatLines(header, {28}),
            " Initial Total TRK points =  28\r\n"
            "           LAT         LONG      TRK     Palt     Elev     Thdg   Time\r\n"
            "    ----------  -----------  --------  -------  -------  ------  -----\r\n");
}

TEST(LineOutput, HandlesSlashesSkipsRepeatsAndQuotes) {
  EXPECT_EQ(formatLines(FieldList("/, 1X, \"a\", /"), {}), "\r\n a\r\n\r\n");
  EXPECT_EQ(formatLines(FieldList("3X, A, 2X"), {"x"}), "   x\r\n");  // no blanks padded
  EXPECT_EQ(formatLines(FieldList("2(I2, '|')"), {1, 2}), " 1| 2|\r\n");
  EXPECT_EQ(formatLines(FieldList("'it''s', \"say \"\"hi\"\"\""), {}), "it'ssay \"hi\"\r\n");
  EXPECT_EQ(formatLines(FieldList("T5, 'b', T1, 'a'"), {}), "a   b\r\n");
  // A field written back over a line and on past its end.
  EXPECT_EQ(formatLines(FieldList("'abcd', T3, F5.1"), {1.5f}), "ab  1.5\r\n");
  EXPECT_EQ(formatLines(FieldList("'abcdefgh', T3, I2, /, T2, I1"), {7, 4}), "ab 7efgh\r\n 4\r\n");
  EXPECT_EQ(formatLines(FieldList(""), {}), "\r\n");
  EXPECT_EQ(formatLines(FieldList("A, A"), {"Program ORVEK version ", "1.04   "}),
            "Program ORVEK version 1.04   \r\n");
}

TEST(LineOutput, AppendsAfterTextAlreadyWritten) {
  // Columns count from the start of the appended lines, not of the text.
  std::string text = "earlier line\r\n";
  appendLines(text, FieldList("T3, I2, T1, 'x'"), {42});
  appendLines(text, FieldList("F6.2"), {-1.25f});
  EXPECT_EQ(text, "earlier line\r\nx 42\r\n -1.25\r\n");
}

TEST(LineOutput, RefusesValuesThatDoNotMatchTheItems) {
  EXPECT_THROW(formatLines(FieldList("I3"), {}), std::invalid_argument);
  EXPECT_THROW(formatLines(FieldList("I3"), {1, 2}), std::invalid_argument);
  EXPECT_THROW(formatLines(FieldList("F5.1"), {3}), std::invalid_argument);
  EXPECT_THROW(formatLines(FieldList("I3"), {1.0f}), std::invalid_argument);
  EXPECT_THROW(FieldList("F5"), std::invalid_argument);
  EXPECT_THROW(FieldList("2(I3"), std::invalid_argument);
  EXPECT_THROW(FieldList("'open"), std::invalid_argument);
  EXPECT_THROW(FieldList("Q4"), std::invalid_argument);
}

TEST(MessageLine, StartsWithOneBlankOrIsEmpty) {
  EXPECT_EQ(messageLine({}), "\r\n");
  EXPECT_EQ(messageLine({"( example: ", "\"", "Oxygen_12min_West", "\"", " )"}),
            " ( example: \"Oxygen_12min_West\" )\r\n");
  EXPECT_EQ(messageLine({"Program ORVEK version ", "1.04   "}),
            " Program ORVEK version 1.04   \r\n");
}

}  // namespace
}  // namespace orvek
