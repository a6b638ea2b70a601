// The position step on the spherical earth, the minute of longitude and the
// chord of an arc, against values worked out by hand.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

#include "geometry/position_step.h"

namespace orvek {
namespace {

constexpr float ONE_NM = FEET_PER_NM;
const float ONE_SIXTIETH = 1.0f / 60.0f;
// One float step below 1/60: a nautical mile east at the equator, since the
// minute of longitude there is one float step above FEET_PER_NM.
const float ONE_SIXTIETH_LESS_A_STEP = std::nextafter(ONE_SIXTIETH, 0.0f);
// A quarter circle built from the float pi overshoots by (pi_f - pi) / 2, so
// a move due east also moves the latitude by -sin((pi_f - pi) / 2) / 60.
constexpr float EAST_DRIFT_DEG = 7.285231677e-10f;
constexpr float HALF_A_FEW_ULPS = 0.0005f;

float latOf(float lat, float lon, float hdg, float along, float cross) {
  return positionStep(lat, lon, hdg, along, cross).lat;
}
float lonOf(float lat, float lon, float hdg, float along, float cross) {
  return positionStep(lat, lon, hdg, along, cross).lon;
}

struct Case {
  const char* what;
  std::function<float()> actual;
  float expected;
  float tolerance;  // 0: the same float, bit for bit
};

// clang-format off
const Case CASES[] = {
  {"zero move keeps LAT",                    [] { return latOf(12.5f, -78.25f, 172.69f, 0.0f, 0.0f); }, 12.5f, 0},
  {"zero move keeps LONG",                   [] { return lonOf(12.5f, -78.25f, 172.69f, 0.0f, 0.0f); }, -78.25f, 0},
  {"1 NM north: LAT moves by float 1/60",    [] { return latOf(0, 0, 0, ONE_NM, 0); }, ONE_SIXTIETH, 0},
  {"1 NM north: LONG stays 0",               [] { return lonOf(0, 0, 0, ONE_NM, 0); }, 0.0f, 0},
  {"1 NM east: LONG one step below 1/60",    [] { return lonOf(0, 0, 90, ONE_NM, 0); }, ONE_SIXTIETH_LESS_A_STEP, 0},
  {"1 NM east: LAT tiny negative",           [] { return latOf(0, 0, 90, ONE_NM, 0); }, -EAST_DRIFT_DEG, 1e-15f},
  {"minute of longitude at 0: one step up",  [] { return minuteOfLongitude(0); }, std::nextafter(FEET_PER_NM, 1e9f), 0},
  {"minute of longitude at 60: half",        [] { return minuteOfLongitude(60); }, FEET_PER_NM / 2, HALF_A_FEW_ULPS},
  {"minute of longitude at -60: half",       [] { return minuteOfLongitude(-60); }, FEET_PER_NM / 2, HALF_A_FEW_ULPS},
  {"minute of longitude at 45: cos 45",      [] { return minuteOfLongitude(45); }, 4296.46263f, 0.001f},
  // Perpendicular 360 (not 0): the cross leg north gains the east drift of 2 pi_f.
  {"heading 270, cross leg along 360: LAT",  [] { return latOf(0, 0, 270, 0, ONE_NM); }, ONE_SIXTIETH, 0},
  {"heading 270, cross leg along 360: LONG", [] { return lonOf(0, 0, 270, 0, ONE_NM); }, 2.91409267e-9f, 1e-15f},
  {"heading 271, cross leg along 1: LAT",    [] { return latOf(0, 0, 271, 0, ONE_NM); }, 0.0166641283f, 4e-9f},
  {"heading 271, cross leg along 1: LONG",   [] { return lonOf(0, 0, 271, 0, ONE_NM); }, 2.90873441e-4f, 1e-10f},
  {"heading -30, cross leg along 60: LAT",   [] { return latOf(0, 0, -30, 0, ONE_NM); }, 0.00833333333f, 2e-9f},
  {"heading -30, cross leg along 60: LONG",  [] { return lonOf(0, 0, -30, 0, ONE_NM); }, 0.0144337567f, 2e-9f},
  {"negative along goes back: LAT",          [] { return latOf(0, 0, 0, -ONE_NM, 0); }, -ONE_SIXTIETH, 0},
  {"negative along goes back: LONG",         [] { return lonOf(0, 0, 90, -ONE_NM, 0); }, -ONE_SIXTIETH_LESS_A_STEP, 0},
  {"negative cross goes left: LONG",         [] { return lonOf(0, 0, 0, 0, -ONE_NM); }, -ONE_SIXTIETH_LESS_A_STEP, 0},
  {"negative cross goes left: LAT",          [] { return latOf(0, 0, 0, 0, -ONE_NM); }, EAST_DRIFT_DEG, 1e-15f},
  {"positive cross goes right: LONG",        [] { return lonOf(0, 0, 0, 0, ONE_NM); }, ONE_SIXTIETH_LESS_A_STEP, 0},
  // 60 NM north from 59 reaches 60, where a NM east is 1/(60 cos 60) degrees
  // of longitude (0.03236 if it were scaled at the start latitude).
  {"cross leg scaled at its end: LAT",       [] { return latOf(59, 0, 0, 60 * ONE_NM, ONE_NM); }, 60.0f, 1e-5f},
  {"cross leg scaled at its end: LONG",      [] { return lonOf(59, 0, 0, 60 * ONE_NM, ONE_NM); }, 0.0333333333f, 2e-6f},
  {"chord of +5 deg: along R sin 5",         [] { return chordOffsets(5, 51000).along; }, 4444.94288f, 0.002f},
  {"chord of +5 deg: cross R (1 - cos 5)",   [] { return chordOffsets(5, 51000).cross; }, 194.070397f, 0.01f},
  {"chord of -5 deg: the same along",        [] { return chordOffsets(-5, 51000).along; }, chordOffsets(5, 51000).along, 0},
  {"chord of -5 deg: the cross negated",     [] { return chordOffsets(-5, 51000).cross; }, -chordOffsets(5, 51000).cross, 0},
  {"arc advance adds the angle to heading",  [] { return arcAdvance(0, 0, 172.69f, 0, 0, -105).heading; }, 172.69f - 105.0f, 0},
};
// clang-format on

TEST(PositionStep, EdgeCases) {
  for (const Case& c : CASES) {
    const float actual = c.actual();
    if (c.tolerance == 0) {
      EXPECT_EQ(std::bit_cast<std::uint32_t>(actual), std::bit_cast<std::uint32_t>(c.expected))
          << c.what << ": " << std::hexfloat << actual << " != " << c.expected;
    } else {
      EXPECT_NEAR(actual, c.expected, c.tolerance) << c.what;
    }
  }
}

// At and next to the poles the minute of longitude shrinks to nothing; it
// must stay a number (the arc-cosine argument is clamped), and a step north
// across the pole must too.
TEST(PositionStep, NearThePolesNothingBecomesNaN) {
  for (float lat : {89.9f, 89.99f, 89.999f, 89.9999f, 89.99999f, 90.0f, -90.0f, -89.99999f,
                    90.001f}) {
    const float minute = minuteOfLongitude(lat);
    EXPECT_FALSE(std::isnan(minute)) << lat;
    EXPECT_GE(minute, 0.0f) << lat;
    const GeoPosition across = positionStep(lat, 10.0f, 0.0f, 2000.0f, 0.0f);
    EXPECT_FALSE(std::isnan(across.lat)) << lat;
    EXPECT_EQ(across.lon, 10.0f) << lat;
  }
}

// Within a few thousandths of a degree of a pole the minute of longitude
// comes out as 0 (the law of cosines runs out of digits there): a move east
// keeps the longitude instead of making it infinite.
TEST(PositionStep, AnEastMoveWhereTheMinuteOfLongitudeVanishesKeepsTheLongitude) {
  for (float lat : {89.999f, 89.9999f, -89.999f}) {
    ASSERT_EQ(minuteOfLongitude(lat), 0.0f) << lat;
    const GeoPosition moved = positionStep(lat, 10.0f, 90.0f, 1000.0f, 0.0f);
    EXPECT_EQ(moved.lon, 10.0f) << lat;
    EXPECT_NEAR(moved.lat, lat, 1.0e-5f) << lat;
    const GeoPosition crossed = positionStep(lat, 10.0f, 0.0f, 0.0f, 1000.0f);
    EXPECT_EQ(crossed.lon, 10.0f) << lat;
  }
}

}  // namespace
}  // namespace orvek
