// The axes of the profile picture and the texts it writes: tick spacing,
// ranges and decimals worked by hand, names as
// XML text.
#include "chart/chart_axes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "chart/svg_kit.h"

namespace orvek::chart {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NAN_VALUE = std::numeric_limits<double>::quiet_NaN();

TEST(ChartAxes, TickStepIsOneTwoOrFiveTimesAPowerOfTen) {
  struct Case {
    double span;
    int target;
    double step;
  };
  const Case cases[] = {
      {101.4, 12, 10.0},    // 8.45 a tick: 10
      {26000.0, 6, 5000.0},  // 4333: 5000
      {1.0, 10, 0.1},        // exactly 0.1
      {0.3, 6, 0.05},        // 0.05 (a hair under, in double)
      {7.0, 7, 1.0},         // exactly 1
      {7.0001, 7, 2.0},      // a hair over 1: 2
      {9.5, 1, 10.0},        // one interval of 9.5: 10
      {2.0e12, 6, 5.0e11},   // 3.3E11: 5E11
      {0.0, 6, 1.0},         // no span
      {-5.0, 6, 1.0},        // a span below zero
      {NAN_VALUE, 6, 1.0},
      {INF, 6, 1.0},
      {10.0, 0, 1.0},        // no interval wanted
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(niceTickStep(c.span, c.target), c.step) << c.span << " / " << c.target;
  }
}

TEST(ChartAxes, TickDecimalsShowTheStep) {
  const std::pair<double, int> cases[] = {{10.0, 0},  {1.0, 0},   {0.5, 1},   {0.2, 1},
                                          {0.1, 1},   {0.05, 2},  {0.01, 2},  {0.001, 3},
                                          {1e-9, 6},  {0.0, 0},   {-1.0, 0}};
  for (const auto& [step, decimals] : cases) EXPECT_EQ(tickDecimals(step), decimals) << step;
}

TEST(ChartAxes, TickValuesAreTheMultiplesOfTheStepInRange) {
  EXPECT_EQ(tickValues({0.0, 101.4, 10.0}),
            (std::vector<double>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
  EXPECT_EQ(tickValues({-3.0, 10.0, 2.0}), (std::vector<double>{-2, 0, 2, 4, 6, 8, 10}));
  EXPECT_EQ(tickValues({5000.0, 35000.0, 5000.0}),
            (std::vector<double>{5000, 10000, 15000, 20000, 25000, 30000, 35000}));
  EXPECT_TRUE(tickValues({0.0, 1.0, 0.0}).empty());
}

TEST(ChartAxes, DistanceRunsFromZeroToTheLastPoint) {
  struct Case {
    const char* what;
    bool any;
    double lowest, highest;
    double low, high, tickStep;
  };
  const Case cases[] = {
      {"sample route", true, 0.0, 101.4, 0.0, 101.4, 10.0},
      {"starting further on", true, 5.0, 20.0, 0.0, 20.0, 2.0},
      {"one point at 0", true, 0.0, 0.0, -1.0, 1.0, 0.2},
      {"one point further on", true, 3.0, 3.0, 0.0, 3.0, 0.5},
      {"below zero", true, -3.0, 10.0, -3.0, 10.0, 2.0},
      {"running back", true, -2.0, 0.0, -2.0, 0.0, 0.2},
      {"a few feet", true, 0.0, 0.001, 0.0, 0.01, 0.001},
      {"nothing drawn", false, 0.0, 0.0, 0.0, 1.0, 0.1},
  };
  for (const Case& c : cases) {
    const AxisRange range = distanceRangeNm(c.any, c.lowest, c.highest);
    EXPECT_DOUBLE_EQ(range.low, c.low) << c.what;
    EXPECT_DOUBLE_EQ(range.high, c.high) << c.what;
    EXPECT_DOUBLE_EQ(range.tickStep, c.tickStep) << c.what;
  }
}

// Worked by hand: widen a flat profile to 100 ft, keep 3 % of the span
// free at each end, take the tick step for 6 intervals, round outwards.
TEST(ChartAxes, AltitudeRunsBetweenRoundedValuesAroundEverythingDrawn) {
  struct Case {
    const char* what;
    bool any;
    double lowest, highest;
    double low, high, tickStep;
  };
  const Case cases[] = {
      // 22061.3 ft: margins 661.8, span 23385, 3897 a tick: 5000.
      {"sample route and plane", true, 8447.2, 30508.5, 5000.0, 35000.0, 5000.0},
      // 9950 to 10050, margins 3, 17.7 a tick: 20.
      {"flat", true, 10000.0, 10000.0, 9940.0, 10060.0, 20.0},
      // Ends on ticks move out by a step: margins 300, 1767 a tick: 2000.
      {"ends on ticks", true, 10000.0, 20000.0, 8000.0, 22000.0, 2000.0},
      {"flat at zero", true, 0.0, 0.0, -60.0, 60.0, 20.0},
      // 2000 ft: margins 60, 353 a tick: 500.
      {"below sea level", true, -1200.0, 800.0, -1500.0, 1000.0, 500.0},
      {"nothing drawn", false, 0.0, 0.0, 0.0, 1000.0, 200.0},
  };
  for (const Case& c : cases) {
    const AxisRange range = altitudeRangeFeet(c.any, c.lowest, c.highest);
    EXPECT_DOUBLE_EQ(range.low, c.low) << c.what;
    EXPECT_DOUBLE_EQ(range.high, c.high) << c.what;
    EXPECT_DOUBLE_EQ(range.tickStep, c.tickStep) << c.what;
  }
}

// Far from zero the ends stay apart: a flat profile at 1E20 ft is shown
// over a millionth of its altitude.
TEST(ChartAxes, FlatProfileFarFromZeroKeepsASpan) {
  const AxisRange range = altitudeRangeFeet(true, 1.0e20, 1.0e20);
  EXPECT_LT(range.low, 1.0e20);
  EXPECT_GT(range.high, 1.0e20);
  EXPECT_GE(range.high - range.low, 1.0e14);
}

TEST(ChartAxes, MappingPutsTheRangeOnThePlotArea) {
  PlotFrame frame;
  frame.left = 90.0;
  frame.top = 60.0;
  frame.width = 1080.0;
  frame.height = 390.0;
  frame.distanceNm = {0.0, 100.0, 10.0};
  frame.altitudeFeet = {5000.0, 35000.0, 5000.0};
  EXPECT_DOUBLE_EQ(frame.xOfNm(0.0), 90.0);
  EXPECT_DOUBLE_EQ(frame.xOfNm(100.0), 1170.0);
  EXPECT_DOUBLE_EQ(frame.xOfNm(25.0), 360.0);
  EXPECT_DOUBLE_EQ(frame.yOfFeet(5000.0), 450.0);
  EXPECT_DOUBLE_EQ(frame.yOfFeet(35000.0), 60.0);
  EXPECT_DOUBLE_EQ(frame.yOfFeet(20000.0), 255.0);
}

std::string printed(double value, int decimals) {
  char text[400];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

TEST(SvgKit, NumbersAsWritten) {
  const std::pair<std::string, std::string> cases[] = {
      {coordinateText(-0.001), "0.00"},    {coordinateText(286.155), printed(286.155, 2)},
      {coordinateText(1e20), "100000000000000000000.00"},
      {feetText(2000.0f), "2000"},         {feetText(1500.5f), "1500.5"},
      {feetText(0.25f), printed(0.25, 1)}, {feetText(-312.0f), "-312"},
      {feetText(std::numeric_limits<float>::infinity()), "?"},
  };
  for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

}  // namespace
}  // namespace orvek::chart
