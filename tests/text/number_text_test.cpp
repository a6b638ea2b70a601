#include "text/number_text.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "vector_file.h"

namespace orvek {
namespace {

// Every case of a file of hand-worked decimal texts (tests/data/vectors): the
// value, the decimals and the text `write` must give.
void expectDecimalTexts(const std::string& file, std::string (*write)(double, int)) {
  const std::vector<testing::VectorCase> cases = testing::readVectors(file, "nit");
  ASSERT_FALSE(cases.empty()) << file;
  for (const testing::VectorCase& c : cases) {
    const double value = c.values[0];
    const int decimals = static_cast<int>(c.values[1]);
    EXPECT_EQ(write(value, decimals), c.texts[0])
        << c.where << ": " << value << " with " << decimals;
  }
}

// The hand-worked cases of tests/data/vectors/decimal_text.txt.
TEST(DecimalText, RoundsAndDropsTheSignOfZero) {
  expectDecimalTexts("decimal_text.txt", decimalText);
}

// The reference: the C library's "%.*f", with the sign of a value that
// rounds to zero taken off.
TEST(DecimalText, AgreesWithPrintf) {
  std::mt19937 random(2024);
  std::uniform_real_distribution<double> exponent(-8.0, 22.0);
  for (int i = 0; i < 20000; ++i) {
    const double magnitude = std::pow(10.0, exponent(random));
    const double value = (random() % 2 == 0) ? magnitude : -magnitude;
    const int decimals = static_cast<int>(random() % 7);
    char printed[400];
    std::snprintf(printed, sizeof printed, "%.*f", decimals, value);
    std::string expected = printed;
    if (expected.front() == '-' && expected.find_first_not_of("-0.") == std::string::npos) {
      expected.erase(0, 1);
    }
    ASSERT_EQ(decimalText(value, decimals), expected) << value << " with " << decimals;
  }
}

// Rounded down from the exact binary value: never a text above the value,
// so a clearance just short of 2000 ft never reads 2000.0.
TEST(DecimalTextRoundedDown, NeverShowsMoreThanTheValue) {
  expectDecimalTexts("decimal_text_rounded_down.txt", decimalTextRoundedDown);
}

// The reference: the C library's "%.*f" in the rounding mode towards minus
// infinity, the sign of a text of zeros taken off.
TEST(DecimalTextRoundedDown, AgreesWithPrintfRoundingDownward) {
  std::mt19937 random(2025);
  std::uniform_real_distribution<double> exponent(-15.0, 22.0);
  const int savedMode = std::fegetround();
  for (int i = 0; i < 20000; ++i) {
    const double magnitude = std::pow(10.0, exponent(random));
    const double value = (random() % 2 == 0) ? magnitude : -magnitude;
    const int decimals = static_cast<int>(random() % 7);
    char printed[400];
    std::fesetround(FE_DOWNWARD);
    std::snprintf(printed, sizeof printed, "%.*f", decimals, value);
    std::fesetround(savedMode);
    std::string expected = printed;
    if (expected.front() == '-' && expected.find_first_not_of("-0.") == std::string::npos) {
      expected.erase(0, 1);
    }
    ASSERT_EQ(decimalTextRoundedDown(value, decimals), expected) << value << " with " << decimals;
  }
}

// Rounded up, worked by hand from the exact binary values: a requirement
// of 1000.04 ft never prints below itself.
TEST(DecimalTextRoundedUp, NeverShowsLessThanTheValue) {
  expectDecimalTexts("decimal_text_rounded_up.txt", decimalTextRoundedUp);
}

// Against "%.*f" printed with the rounding mode upward.
TEST(DecimalTextRoundedUp, AgreesWithPrintfRoundingUpward) {
  std::mt19937 random(2026);
  std::uniform_real_distribution<double> exponent(-15.0, 22.0);
  const int savedMode = std::fegetround();
  for (int i = 0; i < 5000; ++i) {
    const double magnitude = std::pow(10.0, exponent(random));
    const double value = (random() % 2 == 0) ? magnitude : -magnitude;
    const int decimals = static_cast<int>(random() % 7);
    char printed[400];
    std::fesetround(FE_UPWARD);
    std::snprintf(printed, sizeof printed, "%.*f", decimals, value);
    std::fesetround(savedMode);
    std::string expected = printed;
    if (expected.front() == '-' && expected.find_first_not_of("-0.") == std::string::npos) {
      expected.erase(0, 1);
    }
    ASSERT_EQ(decimalTextRoundedUp(value, decimals), expected) << value << " with " << decimals;
  }
}

}  // namespace
}  // namespace orvek
