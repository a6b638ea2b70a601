/*
 * Reports each turn whose arc has collapsed onto one position in the main path. For a turn with an
 * arc, it takes the span of points whose planned track distance lies in the arc's range. The turn,
 * numbered from 1 by its place in turnArcs, is reported when the span has at least three points
 * that all sit at the first one's main-path position while the planned path has some of them
 * apart.
 */
#include "profile/collapsed_turns.h"

#include <algorithm>

namespace orvek {

namespace {

constexpr int MIN_COLLAPSED_POINTS = 3;

bool samePosition(const TrackTable& table, int variant, int a, int b) {
  return table(variant, LAT, a) == table(variant, LAT, b) &&
         table(variant, LONG, a) == table(variant, LONG, b);
}

}  // namespace

std::vector<CollapsedTurn> collapsedTurns(const TrackTable& table, int pointCount,
                                          const std::vector<TurnArcExtent>& turnArcs) {
  std::vector<CollapsedTurn> collapsed;
  const int lastPoint = std::min(pointCount, MAX_POINTS);
  for (std::size_t k = 0; k < turnArcs.size(); ++k) {
    const TurnArcExtent& arc = turnArcs[k];
    if (!arc.hasArc) continue;
    int first = 0;
    int last = 0;
    for (int p = 1; p <= lastPoint; ++p) {
      const float trk = table(WithoutDecrement, TRK, p);
      if (trk < arc.firstTrkFeet || trk > arc.lastTrkFeet) continue;
      if (first == 0) first = p;
      last = p;
    }
    // Every point from first to last is tested below, even one between them that lies outside the
    // range.
    if (first == 0 || last - first + 1 < MIN_COLLAPSED_POINTS) continue;
    bool allAtOnePlace = true;
    bool apartWithoutDecrement = false;
    for (int p = first + 1; p <= last; ++p) {
      allAtOnePlace = allAtOnePlace && samePosition(table, WithDecrement, first, p);
      apartWithoutDecrement =
          apartWithoutDecrement || !samePosition(table, WithoutDecrement, first, p);
    }
    if (allAtOnePlace && apartWithoutDecrement) {
      collapsed.push_back({static_cast<int>(k) + 1, first, last});
    }
  }
  return collapsed;
}

}  // namespace orvek
