#include "text/number_text.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace orvek
