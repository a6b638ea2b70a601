// The pieces of the pages' text: figures rounded down, links to files,
// base 64, inline SVG and lists of step numbers.
#include "html/markup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace orvek::html {
namespace {

// Hand-worked: the value as its shortest decimal text, cut after the kept
// decimals, one unit more in magnitude below zero when anything was cut.
TEST(MarkupTest, DecimalTextRoundedDown) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  };
  const Case cases[] = {
      {1999.99, 1, "1999.9"},    {1999.99999, 1, "1999.9"},   {2000.0, 1, "2000.0"},
      {2000.3, 1, "2000.3"},     {2000.06, 1, "2000.0"},      {0.06, 1, "0.0"},
      {-0.04, 1, "-0.1"},        {-0.0, 1, "0.0"},            {-499.96, 1, "-500.0"},
      {-0.01, 1, "-0.1"},        {-1e-12, 1, "-0.1"},         {-2.5, 1, "-2.5"},
      {-9.99, 1, "-10.0"},       {-99.95, 1, "-100.0"},       {-0.99, 0, "-1"},
      {7.0, 0, "7"},             {0.5, 3, "0.500"},           {123.4567, 2, "123.45"},
      {-123.4567, 2, "-123.46"}, {1e-7, 6, "0.000000"},       {-1e-7, 6, "-0.000001"},
      {1e20, 1, "100000000000000000000.0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decimalTextRoundedDown(c.value, c.decimals), c.text) << c.value << " " << c.decimals;
  }
  EXPECT_EQ(decimalTextRoundedDown(std::numeric_limits<double>::quiet_NaN(), 1), "");
  EXPECT_EQ(decimalTextRoundedDown(std::numeric_limits<double>::infinity(), 1), "");
}

// A value below another never prints at or above the other's text: the
// doubles just under a round requirement.
TEST(MarkupTest, RoundedDownStaysBelowARequirementTheValueIsUnder) {
  for (const double requirement : {2000.0, 1000.0, 1500.5, 0.0}) {
    double value = requirement;
    for (int i = 0; i < 50; ++i) {
      value = std::nextafter(value, -1e9);
      const double printed = std::stod(decimalTextRoundedDown(value, 1));
      EXPECT_LT(printed, requirement) << value;
    }
  }
}

TEST(MarkupTest, RelativeHrefEncodesEverythingButPlainCharacters) {
  struct Case {
    const char* path;
    const char* href;
  };
  const Case cases[] = {
      {"allTracks.txt", "allTracks.txt"},
      {"OrvekOUT_a b#c?.kml", "OrvekOUT_a%20b%23c%3F.kml"},
      {"OrvekOUT_<b>&\"'.kml", "OrvekOUT_%3Cb%3E%26%22%27.kml"},
      {"javascript:alert(1)", "javascript%3Aalert%281%29"},
      {"//example.com/page", "example.com/page"},
      {"/etc/passwd", "etc/passwd"},
      {"../West/OrvekREPORT_West.html", "../West/OrvekREPORT_West.html"},
      {"Z\xC3\xBCrich~1.kml", "Z%C3%BCrich~1.kml"},
      {"100%", "100%25"},
  };
  for (const Case& c : cases) EXPECT_EQ(relativeHref(c.path), c.href) << c.path;
}

// The test vectors of RFC 4648, section 10.
TEST(MarkupTest, Base64OfTheRfcVectors) {
  const std::pair<const char*, const char*> vectors[] = {
      {"", ""},         {"f", "Zg=="},        {"fo", "Zm8="},          {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [bytes, text] : vectors) EXPECT_EQ(base64Text(bytes), text) << bytes;
  EXPECT_EQ(base64Text(std::string("\xFF\xFE\x00", 3)), "//4A");
  EXPECT_EQ(dataUri("image/png", "foo"), "data:image/png;base64,Zm9v");
}

TEST(MarkupTest, InlineSvgLosesItsXmlDeclaration) {
  EXPECT_EQ(inlineSvg("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<svg>\r\n</svg>\r\n"),
            "<svg>\r\n</svg>\r\n");
  EXPECT_EQ(inlineSvg("<svg/>\r\n"), "<svg/>\r\n");
}

TEST(MarkupTest, NumberRangesJoinRunsOfThreeOrMore) {
  struct Case {
    std::vector<int> numbers;
    const char* text;
  };
  const Case cases[] = {
      {{}, ""},
      {{3}, "3"},
      {{3, 4}, "3, 4"},
      {{3, 4, 5, 9}, "3\u20135, 9"},
      {{1, 3, 5, 6, 7, 8, 20, 21}, "1, 3, 5\u20138, 20, 21"},
  };
  for (const Case& c : cases) EXPECT_EQ(numberRangesText(c.numbers), c.text) << c.text;
}

}  // namespace
}  // namespace orvek::html
