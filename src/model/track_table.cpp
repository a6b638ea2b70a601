#include "model/track_table.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace orvek {

void TrackTable::indexOutOfRange(int variant, int quantity, int point) {
  std::fprintf(stderr, "internal error: track table index (%d, %d, %d) out of range\n",
               variant, quantity, point);
  std::abort();
}

void TrackTable::reset() {
  for (int p = 1; p <= MAX_POINTS; ++p) {
    for (int q = 1; q <= QUANTITY_COUNT; ++q) {
      for (int v = LeftSplay; v <= RightSplay; ++v) {
        (*this)(v, q, p) = UNSET_VALUE;
      }
    }
  }
}

void TrackTable::copyMainPathToWithoutDecrement(int pointCount) {
  for (int p = 1; p <= pointCount && p <= MAX_POINTS; ++p) {
    for (int q = 1; q <= QUANTITY_COUNT; ++q) {
      (*this)(WithoutDecrement, q, p) = (*this)(WithDecrement, q, p);
    }
  }
}

std::int32_t roundToNearest(float value) {
  if (std::isnan(value)) return 0;
  const float rounded = std::round(value);  // halves away from zero
  // 2^31 is exactly representable; anything at or above it saturates.
  if (rounded >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
  if (rounded < -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(rounded);
}

}  // namespace orvek
