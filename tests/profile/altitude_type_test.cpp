#include "profile/altitude_type.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "model/run_stop.h"

namespace orvek {
namespace {

// A reset table whose main path and copy hold the given altitudes.
TrackTable tableWithAltitudes(const std::vector<float>& altitudes) {
  TrackTable table;
  table.reset();
  for (int p = 1; p <= static_cast<int>(altitudes.size()); ++p) {
    table(WithDecrement, Palt, p) = altitudes[p - 1];
  }
  table.copyMainPathToWithoutDecrement(static_cast<int>(altitudes.size()));
  return table;
}

bool sameTable(const TrackTable& a, const TrackTable& b) {
  for (int p = 1; p <= MAX_POINTS; ++p) {
    for (int q = LAT; q <= Time; ++q) {
      for (int v = LeftSplay; v <= WithoutDecrement; ++v) {
        const float x = a(v, q, p);
        const float y = b(v, q, p);
        if (!(x == y || (std::isnan(x) && std::isnan(y)))) return false;
      }
    }
  }
  return true;
}

std::string oneDecimal(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
  return text;
}

// The type is checked before anything is touched, also with no points.
TEST(AltitudeType, AnyOtherTypeStopsTheRunWithTheThreeMessageLines) {
  const float types[] = {0.5f, 2.0f, -1.0f, 1.0000001f, 1.0e-30f,
                         std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity()};
  const std::vector<std::string> expected = {
      "", "ERROR in defining the Altitude type", "Program will stop."};
  for (float type : types) {
    for (int pointCount : {0, 3}) {
      TrackTable table = tableWithAltitudes({29000.0f, 17000.0f, 10000.0f});
      const TrackTable before = table;
      try {
        applyAltitudeType(type, 12.0f, pointCount, table);
        ADD_FAILURE() << "no stop for type " << type;
      } catch (const RunStop& stop) {
        EXPECT_EQ(stop.messages, expected) << "type " << type;
      }
      EXPECT_TRUE(sameTable(table, before)) << "type " << type;
    }
  }
}

TEST(AltitudeType, NoPointsChangesNothing) {
  for (float type : {0.0f, 1.0f}) {
    TrackTable table = tableWithAltitudes({29000.0f, 17000.0f});
    const TrackTable before = table;
    applyAltitudeType(type, 12.0f, 0, table);
    EXPECT_TRUE(sameTable(table, before)) << "type " << type;
  }
}

TEST(AltitudeType, NoTemperatureDeviationLeavesBothAltitudesEqual) {
  const std::vector<float> altitudes = {0.0f, -1500.0f, 10000.0f, 29000.0f,
                                        36089.24f, 45000.0f};
  for (float type : {0.0f, 1.0f}) {
    TrackTable table = tableWithAltitudes(altitudes);
    applyAltitudeType(type, 0.0f, static_cast<int>(altitudes.size()), table);
    for (int p = 1; p <= static_cast<int>(altitudes.size()); ++p) {
      for (int v : {WithDecrement, WithoutDecrement}) {
        EXPECT_EQ(table(v, Palt, p), altitudes[p - 1]) << type << " " << p;
        EXPECT_EQ(table(v, Elev, p), altitudes[p - 1]) << type << " " << p;
      }
    }
  }
}

// ISA temperatures worked out by hand: 288.15 K at sea level, 1.9812 K
// colder per thousand feet, a constant 216.65 K from 36089.24 ft up.
TEST(AltitudeType, IsaTemperatureFollowsTheLapseRateUpToTheTropopause) {
  struct Case {
    float altitudeFeet;
    double kelvin;
  };
  const Case cases[] = {
      {0.0f, 288.15},          {10000.0f, 268.338},  {-1000.0f, 290.1312},
      {29000.0f, 230.6952},    {36089.0f, 216.650475}, {36089.24f, 216.65},
      {40000.0f, 216.65},      {1.0e6f, 216.65},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(isaTemperatureKelvin(c.altitudeFeet), c.kelvin, 2e-5)
        << c.altitudeFeet;
  }
  // From the tropopause up the value is one and the same float.
  EXPECT_EQ(isaTemperatureKelvin(36089.24f), isaTemperatureKelvin(40000.0f));
  EXPECT_EQ(isaTemperatureKelvin(36089.24f), 273.15f + -56.5f);
  EXPECT_NE(isaTemperatureKelvin(36089.0f), isaTemperatureKelvin(36089.24f));
}

// Elev = Palt * (T + deltaIsa) / T, worked out by hand; the first three are
// the lines of the sample run's report (deltaIsa 12).
TEST(AltitudeType, PressureAltitudesGetTheirTrueAltitudes) {
  struct Case {
    float pressureFeet;
    float deltaIsa;
    const char* trueFeet;
  };
  const Case cases[] = {
      {29000.0f, 12.0f, "30508.5"}, {17000.0f, 12.0f, "17801.7"},
      {10000.0f, 12.0f, "10447.2"}, {10000.0f, -12.0f, "9552.8"},
      {40000.0f, 12.0f, "42215.6"}, {50000.0f, 12.0f, "52769.4"},
      {0.0f, 12.0f, "0.0"},
  };
  for (const Case& c : cases) {
    TrackTable table = tableWithAltitudes({29000.0f, c.pressureFeet});
    applyAltitudeType(0.0f, c.deltaIsa, 2, table);
    EXPECT_EQ(oneDecimal(table(WithDecrement, Elev, 2)), c.trueFeet)
        << c.pressureFeet << " " << c.deltaIsa;
    EXPECT_EQ(table(WithDecrement, Palt, 2), c.pressureFeet);
    EXPECT_EQ(table(WithoutDecrement, Elev, 2), table(WithDecrement, Elev, 2));
  }
}

// All four variants are converted; the splay variants still hold the fill
// value, which becomes another value of the same size.  Points beyond the
// count are not touched.
TEST(AltitudeType, AllFourVariantsAreConvertedUpToThePointCount) {
  TrackTable table = tableWithAltitudes({29000.0f, 10000.0f, 5000.0f});
  applyAltitudeType(0.0f, 12.0f, 2, table);
  for (int v : {LeftSplay, RightSplay}) {
    EXPECT_NEAR(table(v, Elev, 2) / UNSET_VALUE, 228.65 / 216.65, 1e-6);
    EXPECT_EQ(table(v, Palt, 2), UNSET_VALUE);
  }
  EXPECT_EQ(table(WithDecrement, Elev, 3), UNSET_VALUE);
  EXPECT_EQ(table(WithoutDecrement, Elev, 3), UNSET_VALUE);
  EXPECT_EQ(table(WithoutDecrement, Elev, 4), 0.0f);
}

// True altitudes are turned into the pressure altitudes whose true altitude
// they are: converting the result back gives the given altitude again.  The
// way there and back rounds four times (two quotients, two products), so
// the result may lie up to two steps of single precision from the given
// altitude; most come back exact or within one step.
TEST(AltitudeType, TrueAltitudesConvertBackToThemselves) {
  const float trueAltitudes[] = {0.0f,     500.0f,   10447.2f, 17801.7f,
                                 30508.5f, 36000.0f, 38000.0f, 45000.0f,
                                 -2000.0f};
  const float deviations[] = {12.0f, -12.0f, 30.0f, -40.0f, 0.5f};
  for (float deltaIsa : deviations) {
    std::vector<float> altitudes(std::begin(trueAltitudes), std::end(trueAltitudes));
    const int count = static_cast<int>(altitudes.size());
    TrackTable table = tableWithAltitudes(altitudes);
    applyAltitudeType(1.0f, deltaIsa, count, table);
    TrackTable back = tableWithAltitudes({});
    for (int p = 1; p <= count; ++p) {
      EXPECT_EQ(table(WithDecrement, Elev, p), altitudes[p - 1]);
      back(WithDecrement, Palt, p) = table(WithDecrement, Palt, p);
    }
    applyAltitudeType(0.0f, deltaIsa, count, back);
    for (int p = 1; p <= count; ++p) {
      const float given = altitudes[p - 1];
      const float oneStep =
          std::nextafter(std::fabs(given), std::numeric_limits<float>::max()) -
          std::fabs(given);
      EXPECT_LE(std::fabs(back(WithDecrement, Elev, p) - given), 2.0f * oneStep)
          << given << " deltaIsa " << deltaIsa;
    }
  }
}

TEST(AltitudeType, TrueAltitudesOfTheSampleRunGiveItsPressureAltitudes) {
  TrackTable table = tableWithAltitudes({30508.5f, 17801.7f, 10447.2f});
  applyAltitudeType(1.0f, 12.0f, 3, table);
  EXPECT_EQ(oneDecimal(table(WithDecrement, Palt, 1)), "29000.0");
  EXPECT_EQ(oneDecimal(table(WithDecrement, Palt, 2)), "17000.0");
  EXPECT_EQ(oneDecimal(table(WithDecrement, Palt, 3)), "10000.0");
}

// A deviation of -216.65 puts the air at absolute zero above the tropopause
// (T + deltaIsa is exactly 0 there), and one of -288.15 at sea level.  The
// pressure-altitude formula then has no next step: the altitude stays as
// given.  The true altitude of type 0.0 is plainly 0.  Deviations far out of
// any atmosphere still give numbers, after at most 20 steps.
TEST(AltitudeType, DeviationsAtOrBelowAbsoluteZeroStillGiveNumbers) {
  struct Case {
    float altitudeFeet;
    float deltaIsa;
  };
  const Case zeroCases[] = {{40000.0f, -216.65f}, {0.0f, -288.15f}};
  for (const Case& c : zeroCases) {
    TrackTable asTrue = tableWithAltitudes({c.altitudeFeet});
    applyAltitudeType(1.0f, c.deltaIsa, 1, asTrue);
    EXPECT_EQ(asTrue(WithDecrement, Palt, 1), c.altitudeFeet);
    EXPECT_EQ(asTrue(WithDecrement, Elev, 1), c.altitudeFeet);
    TrackTable asPressure = tableWithAltitudes({c.altitudeFeet});
    applyAltitudeType(0.0f, c.deltaIsa, 1, asPressure);
    EXPECT_EQ(asPressure(WithDecrement, Elev, 1), 0.0f);
  }
  const float wildDeviations[] = {-216.65f, -250.0f, -1000.0f, 1.0e30f, -1.0e30f,
                                  -3.0e38f, 3.0e38f};
  const std::vector<float> altitudes = {0.0f, 10000.0f, 36089.24f, 40000.0f,
                                        -2000.0f};
  for (float deltaIsa : wildDeviations) {
    for (float type : {0.0f, 1.0f}) {
      TrackTable table = tableWithAltitudes(altitudes);
      applyAltitudeType(type, deltaIsa, static_cast<int>(altitudes.size()), table);
      for (int p = 1; p <= static_cast<int>(altitudes.size()); ++p) {
        EXPECT_FALSE(std::isnan(table(WithDecrement, Palt, p)))
            << deltaIsa << " " << type << " " << p;
        EXPECT_FALSE(std::isnan(table(WithDecrement, Elev, p)))
            << deltaIsa << " " << type << " " << p;
      }
    }
  }
}

}  // namespace
}  // namespace orvek
