#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "model/track_table.h"

namespace orvek {
namespace {

constexpr std::int32_t INT32_MAX_VALUE = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t INT32_MIN_VALUE = std::numeric_limits<std::int32_t>::min();

struct RoundCase {
  float value;
  std::int32_t expected;
};

TEST(RoundToNearest, RoundsHalvesAwayFromZeroAndSaturates) {
  const RoundCase cases[] = {
      {0.0f, 0},
      {-0.0f, 0},
      {0.4f, 0},
      {0.49f, 0},
      {0.49999997f, 0},  // the float below 0.5: adding 0.5 first would give 1
      {0.5f, 1},
      {-0.5f, -1},
      {1.5f, 2},
      {2.5f, 3},  // not to even
      {-2.5f, -3},
      {3.4f, 3},
      {3.5f, 4},
      {5.49f, 5},
      {5.5f, 6},
      {0.000006f, 0},
      {-1.0f, -1},
      {8388609.0f, 8388609},  // 2^23 + 1: adding 0.5 first would round to even
      {2147483520.0f, 2147483520},  // the largest float below 2^31
      {2147483648.0f, INT32_MAX_VALUE},  // 2^31 is one beyond the range
      {1.0E10f, INT32_MAX_VALUE},
      {3.4028235E38f, INT32_MAX_VALUE},
      {std::numeric_limits<float>::infinity(), INT32_MAX_VALUE},
      {-2147483648.0f, INT32_MIN_VALUE},  // -2^31 is in the range
      {-2147483904.0f, INT32_MIN_VALUE},  // the next float below
      {-1.0E10f, INT32_MIN_VALUE},
      {-std::numeric_limits<float>::infinity(), INT32_MIN_VALUE},
      {std::numeric_limits<float>::quiet_NaN(), 0},
      {-std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const RoundCase& c : cases) {
    EXPECT_EQ(roundToNearest(c.value), c.expected) << c.value;
  }
}

// Marks variant 2 of every point and quantity with a value of its own.
float mark(int quantity, int point) { return static_cast<float>(point * 10 + quantity); }

TEST(TrackTable, StartsAtZeroAndResetUnsetsVariantsOneToThreeOnly) {
  TrackTable table;
  for (int p = 1; p <= MAX_POINTS; ++p) {
    for (int q = 1; q <= QUANTITY_COUNT; ++q) {
      for (int v = 1; v <= VARIANT_COUNT; ++v) ASSERT_EQ(table(v, q, p), 0.0f);
    }
  }
  table(WithoutDecrement, Thdg, 7) = 12.5f;  // variant 4 is left as it is
  table.reset();
  for (int p = 1; p <= MAX_POINTS; ++p) {
    for (int q = 1; q <= QUANTITY_COUNT; ++q) {
      EXPECT_EQ(table(LeftSplay, q, p), UNSET_VALUE) << q << "," << p;
      EXPECT_EQ(table(WithDecrement, q, p), UNSET_VALUE) << q << "," << p;
      EXPECT_EQ(table(RightSplay, q, p), UNSET_VALUE) << q << "," << p;
      EXPECT_EQ(table(WithoutDecrement, q, p), q == Thdg && p == 7 ? 12.5f : 0.0f);
    }
  }
}

TEST(TrackTable, CopyTakesPointsUpToThePointCountOnly) {
  for (const int pointCount : {0, 1, 6, MAX_POINTS - 1, MAX_POINTS}) {
    TrackTable table;
    table.reset();
    for (int p = 1; p <= MAX_POINTS; ++p) {
      for (int q = 1; q <= QUANTITY_COUNT; ++q) table(WithDecrement, q, p) = mark(q, p);
    }
    table.copyMainPathToWithoutDecrement(pointCount);
    for (int p = 1; p <= MAX_POINTS; ++p) {
      for (int q = 1; q <= QUANTITY_COUNT; ++q) {
        const float expected = p <= pointCount ? mark(q, p) : 0.0f;
        ASSERT_EQ(table(WithoutDecrement, q, p), expected)
            << "count " << pointCount << ", quantity " << q << ", point " << p;
        ASSERT_EQ(table(WithDecrement, q, p), mark(q, p));
        ASSERT_EQ(table(LeftSplay, q, p), UNSET_VALUE);
        ASSERT_EQ(table(RightSplay, q, p), UNSET_VALUE);
      }
    }
  }
}

TEST(TrackTable, BeyondThePointCountVariantFourReadsZeroAndTheOthersUnset) {
  // A run of six points: point 7 was never read or built.
  TrackTable table;
  table.reset();
  for (int p = 1; p <= 6; ++p) table(WithDecrement, TRK, p) = 1000.0f * static_cast<float>(p);
  table.copyMainPathToWithoutDecrement(6);
  EXPECT_EQ(table(WithoutDecrement, TRK, 6), 6000.0f);
  EXPECT_EQ(table(WithoutDecrement, LAT, 6), UNSET_VALUE);  // copied as it was
  for (int q = 1; q <= QUANTITY_COUNT; ++q) {
    EXPECT_EQ(table(WithoutDecrement, q, 7), 0.0f) << q;
    EXPECT_EQ(table(LeftSplay, q, 7), UNSET_VALUE) << q;
    EXPECT_EQ(table(WithDecrement, q, 7), UNSET_VALUE) << q;
    EXPECT_EQ(table(RightSplay, q, 7), UNSET_VALUE) << q;
  }
}

TEST(TrackTable, VariantVariesFastestThenQuantityThenPoint) {
  TrackTable table;
  const float* first = &table(LeftSplay, LAT, 1);
  EXPECT_EQ(&table(WithDecrement, LAT, 1) - first, 1);
  EXPECT_EQ(&table(LeftSplay, LONG, 1) - first, 4);
  EXPECT_EQ(&table(LeftSplay, LAT, 2) - first, 28);
  EXPECT_EQ(&table(WithoutDecrement, Time, MAX_POINTS) - first, 5599);
}

// What a picture or a page shows: finite values short of the track
// table's fill value of 9E20 (the value of a variant never computed).
TEST(ShownValue, LeavesOutTheFillValueAndWhatIsNotFinite) {
  const std::pair<double, bool> cases[] = {
      {0.0, true},       {-29000.0, true},   {8.99e20, true},   {-8.99e20, true},
      {9.0e20, false},   {-9.0e20, false},   {1e30, false},     {INFINITY, false},
      {-INFINITY, false}, {NAN, false},
  };
  for (const auto& [value, shown] : cases) EXPECT_EQ(isShownValue(value), shown) << value;
}

}  // namespace
}  // namespace orvek
