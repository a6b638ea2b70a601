#include "text/number_text.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <tuple>

namespace orvek {
namespace {

TEST(DecimalText, RoundsAndDropsTheSignOfZero) {
  const std::tuple<double, int, const char*> cases[] = {
      {12.345678, 3, "12.346"},   {-0.04, 1, "0.0"},          {-0.0, 3, "0.000"},
      {-0.006, 2, "-0.01"},       {-7.6e-7, 6, "-0.000001"},  {-4.9e-7, 6, "0.000000"},
      {1e6, 1, "1000000.0"},      {1e20, 2, "100000000000000000000.00"},
      {2.5, 0, "2"},              {3.5, 0, "4"},              {-1.5, 0, "-2"},
      {NAN, 1, ""},               {INFINITY, 1, ""},          {-INFINITY, 6, ""},
  };
  for (const auto& [value, decimals, text] : cases) {
    EXPECT_EQ(decimalText(value, decimals), text) << value << " with " << decimals;
  }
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
  const std::tuple<double, int, const char*> cases[] = {
      {1999.99, 1, "1999.9"},
      {std::nextafter(2000.0, 0.0), 1, "1999.9"},  // 2000 less 2.3E-13
      {1999.99999, 1, "1999.9"},
      {2000.0, 1, "2000.0"},
      {2000.04, 1, "2000.0"},
      {-0.01, 1, "-0.1"},
      {-1e-13, 1, "-0.1"},                          // a margin just below zero
      {-0.0, 1, "0.0"},
      {0.0, 1, "0.0"},
      {-750.0, 1, "-750.0"},
      {-9.99, 1, "-10.0"},
      {9.99, 1, "9.9"},
      {0.3, 1, "0.2"},  // the double nearest 0.3 lies below it
      {0.5, 1, "0.5"},
      {2.5, 0, "2"},
      {-2.5, 0, "-3"},
      {-2.0, 0, "-2"},
      {5e-324, 3, "0.000"},
      {-5e-324, 3, "-0.001"},
      {1e20, 2, "100000000000000000000.00"},
      {NAN, 1, ""},
      {-INFINITY, 1, ""},
  };
  for (const auto& [value, decimals, text] : cases) {
    EXPECT_EQ(decimalTextRoundedDown(value, decimals), text) << value << " with " << decimals;
  }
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
  const std::tuple<double, int, const char*> cases[] = {
      {1000.04, 1, "1000.1"},
      {double{1000.04f}, 1, "1000.1"},  // as --level-clearance reads it
      {1000.0, 1, "1000.0"},
      {std::nextafter(2000.0, 3000.0), 1, "2000.1"},  // 2000 and 2.3E-13
      {8999.99, 1, "9000.0"},
      {9.91, 1, "10.0"},
      {0.3, 1, "0.3"},  // the double nearest 0.3 lies below it
      {0.1, 1, "0.2"},  // the double nearest 0.1 lies above it
      {-0.01, 1, "0.0"},
      {-0.0, 1, "0.0"},
      {-9.99, 1, "-9.9"},
      {-2.5, 0, "-2"},
      {2.5, 0, "3"},
      {5e-324, 3, "0.001"},
      {-5e-324, 3, "0.000"},
      {NAN, 1, ""},
      {INFINITY, 1, ""},
      {10000.01, 1, "10000.1"},
      {0.01, 1, "0.1"},
  };
  for (const auto& [value, decimals, text] : cases) {
    EXPECT_EQ(decimalTextRoundedUp(value, decimals), text) << value << " with " << decimals;
  }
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
