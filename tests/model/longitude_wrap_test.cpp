#include "model/longitude_wrap.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>

namespace orvek {
namespace {

// Every expected value below is worked by hand.  U is the spacing of the
// doubles between 128 and 256 (2^-45, about 2.84e-14), so 180 - 35 U is
// the double nearest 180 - 1e-12 and -180 - U the double just below -180.
constexpr double U = 0x1p-45;
constexpr double BIG = 1e6 + 0.5;

std::string bitsText(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%a", value);
  return text;
}

// Equal to the bit: -0.0 is not +0.0 here.
void expectSameBits(double got, double expected, const std::string& what) {
  EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(expected))
      << what << ": got " << bitsText(got) << ", expected " << bitsText(expected);
}

struct OneCase {
  double in;
  double expected;
};

TEST(LongitudeWrap, WrappedLongitudeShiftsByHalfATurnAndRounds) {
  const OneCase cases[] = {
      {0.0, 0.0},
      {-0.0, 0.0},  // 180 - 180 is +0
      // 0.1 + 180 rounds to 180 + 3518437208883 U (0.1 / U = 3518437208883.2).
      {0.1, 3518437208883.0 * U},
      {180.0, -180.0},
      {-180.0, -180.0},
      {540.0, -180.0},
      {-540.0, -180.0},  // fmod(-360, 360) is -0, not below 0
      {359.5, -0.5},
      {190.0, -170.0},
      {-190.0, 170.0},
      // 360 - 35 U lies halfway between doubles 2U apart: to even, 360 - 36 U.
      {180.0 - 35.0 * U, 180.0 - 36.0 * U},
      // -U + 360 rounds (to even) to 360, so just below -180 comes out +180.
      {-180.0 - U, 180.0},
      {BIG, -79.5},   // 1000180.5 - 2778 x 360 = 100.5
      {-BIG, 79.5},   // -999820.5 + 2777 x 360 = -100.5, plus 360
  };
  for (const OneCase& c : cases) {
    expectSameBits(wrappedLongitudeDeg(c.in), c.expected,
                   "wrappedLongitudeDeg(" + bitsText(c.in) + ")");
  }
  // Any whole turn: grads, 400 to the turn.
  expectSameBits(wrappedAngle(250.0, 400.0), -150.0, "wrappedAngle(250, 400)");
  expectSameBits(wrappedAngle(-200.0, 400.0), -200.0, "wrappedAngle(-200, 400)");
  expectSameBits(wrappedAngle(200.0, 400.0), -200.0, "wrappedAngle(200, 400)");
}

TEST(LongitudeWrap, ShiftedLongitudeKeepsTheRangeExactly) {
  const struct {
    double in;
    double turns;
    double expected;
  } cases[] = {
      {-0.0, 0.0, -0.0},
      {0.1, 0.0, 0.1},
      {-180.0, 0.0, -180.0},
      {180.0, 1.0, -180.0},
      {540.0, 2.0, -180.0},
      {-540.0, -1.0, -180.0},
      {900.0, 3.0, -180.0},
      {190.0, 1.0, -170.0},
      {-190.0, -1.0, 170.0},
      {180.0 - 35.0 * U, 0.0, 180.0 - 35.0 * U},
      {-180.0 - U, -1.0, 180.0 - U},
      {BIG, 2778.0, -79.5},    // 1000000.5 - 1000080
      {-BIG, -2778.0, 79.5},
  };
  for (const auto& c : cases) {
    const std::string at = "(" + bitsText(c.in) + ")";
    expectSameBits(turnsBeyondLongitudeRange(c.in), c.turns, "turnsBeyondLongitudeRange" + at);
    expectSameBits(longitudeShiftedInRangeDeg(c.in), c.expected, "longitudeShiftedInRangeDeg" + at);
  }
}

TEST(LongitudeWrap, NearestCopyRoundsHalfATurnAwayFromZero) {
  const struct {
    double lon;
    double near;
    double expected;
  } cases[] = {
      {10.0, 0.0, 10.0},
      {0.1, 0.0, 0.1},
      {-0.0, 0.0, -0.0},
      {-180.0, 0.0, 180.0},  // round(0.5) = 1
      {180.0, 0.0, -180.0},  // round(-0.5) = -1
      {0.0, 540.0, 720.0},   // round(1.5) = 2
      {0.0, -540.0, -720.0},
      {170.0, -170.0, -190.0},
      {-170.0, 170.0, 190.0},
      {-190.0, 175.0, 170.0},
      // -360 + 35 U rounds to -360 + 36 U; / 360 rounds to -1.
      {180.0 - 35.0 * U, -180.0, -180.0 - 35.0 * U},
      {BIG, 0.0, -79.5},  // round(-2777.78) = -2778
  };
  for (const auto& c : cases) {
    expectSameBits(nearestLongitudeCopyDeg(c.lon, c.near), c.expected,
                   "nearestLongitudeCopyDeg(" + bitsText(c.lon) + ", " + bitsText(c.near) + ")");
  }
}

TEST(LongitudeWrap, RemainderRoundsHalfATurnToEven) {
  const OneCase cases[] = {
      {-0.0, -0.0},
      {0.1, 0.1},
      {180.0, 180.0},     // 0.5 turns: to 0
      {-180.0, -180.0},
      {540.0, -180.0},    // 1.5: to 2
      {-540.0, 180.0},
      {900.0, 180.0},     // 2.5: to 2
      {-900.0, -180.0},
      {190.0, -170.0},
      {-190.0, 170.0},
      {180.0 - 35.0 * U, 180.0 - 35.0 * U},
      {-180.0 - U, 180.0 - U},
      {BIG, -79.5},       // 2777.78 turns: to 2778
      {-BIG, 79.5},
  };
  for (const OneCase& c : cases) {
    expectSameBits(longitudeRemainderDeg(c.in), c.expected,
                   "longitudeRemainderDeg(" + bitsText(c.in) + ")");
  }
}

}  // namespace
}  // namespace orvek
