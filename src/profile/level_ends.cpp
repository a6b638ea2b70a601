#include "profile/level_ends.h"

#include <algorithm>

namespace orvek {

namespace {

// The first point after i further along the track than i, or 0 when there
// is none.
int nextPointFurtherAlong(const TrackTable& table, int lastPoint, int i) {
  for (int j = i + 1; j <= lastPoint; ++j) {
    if (table(WithDecrement, TRK, j) > table(WithDecrement, TRK, i)) return j;
  }
  return 0;
}

// Level flight meets a descent at i: the altitude change before and after,
// each formed in single precision and compared with 0 exactly.
bool isLevelEnd(float elevChangeBeforeFeet, float elevChangeAfterFeet) {
  return (elevChangeBeforeFeet < 0.0f && elevChangeAfterFeet == 0.0f) ||
         (elevChangeBeforeFeet == 0.0f && elevChangeAfterFeet < 0.0f);
}

}  // namespace

void scanLevelEndPoints(const TrackTable& table, int pointCount,
                        const std::function<void(int point)>& mark) {
  const int lastPoint = std::min(pointCount, MAX_POINTS);
  if (lastPoint <= 3) return;
  for (int i = 2; i <= lastPoint - 1; ++i) {
    if (table(WithDecrement, TRK, i) == table(WithDecrement, TRK, i - 1)) continue;
    const int j = nextPointFurtherAlong(table, lastPoint, i);
    if (j == 0) return;
    const float before = table(WithDecrement, Elev, i) - table(WithDecrement, Elev, i - 1);
    const float after = table(WithDecrement, Elev, j) - table(WithDecrement, Elev, i);
    if (isLevelEnd(before, after)) mark(i);
  }
}

std::vector<int> levelEndPointNumbers(const TrackTable& table, int pointCount) {
  std::vector<int> points;
  scanLevelEndPoints(table, pointCount, [&](int point) { points.push_back(point); });
  return points;
}

}  // namespace orvek
