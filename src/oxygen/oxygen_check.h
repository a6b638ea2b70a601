// The oxygen check: the pressure altitude of the main path (the path with
// the turning decrement) against the oxygen profile, at every point of the
// path and at every row time of the profile that falls between two points.
// Both are piecewise linear in time, so the margin between them is least at
// one of these times: the check is exact.  It reads the finished table and
// never changes it.
#pragma once

#include <optional>
#include <vector>

#include "model/track_table.h"
#include "oxygen/oxygen_profile.h"

namespace orvek {

// A point of the main path: its minutes since point 1 and its pressure
// altitude.
struct OxygenPathPoint {
  int point = 0;
  double minutes = 0.0;
  double paltFeet = 0.0;
};

// `Time` and `Palt` of the path with the decrement, points 1 to pointCount,
// the times counted from point 1.
std::vector<OxygenPathPoint> oxygenPathOf(const TrackTable& table, int pointCount);

// One comparison of the path with the limit.
struct OxygenEvaluation {
  double minutes = 0.0;
  // The point of the path, or 0 for a profile row between two points.
  int point = 0;
  // For a profile row between points: the point before it.
  int pointBefore = 0;
  double paltFeet = 0.0;
  double limitFeet = 0.0;
  double marginFeet = 0.0;  // limit less pressure altitude
  bool above = false;       // the path above the limit (margin below 0)
};

// A stretch of time in which the path is above the limit: from where the
// margin falls below zero to where it comes back (linear between two
// evaluations next in time), or to the first or last evaluation.
struct OxygenAboveStretch {
  double fromMinutes = 0.0;
  double toMinutes = 0.0;
};

// Two points of the path between which the time goes backwards.
struct OxygenTimeReversal {
  int fromPoint = 0;
  int toPoint = 0;
};

struct OxygenCheckResult {
  std::vector<OxygenEvaluation> evaluations;  // in time order
  std::vector<OxygenAboveStretch> aboveStretches;
  std::vector<OxygenTimeReversal> timeReversals;
  // The evaluation of least margin (the most above when some is above):
  // the first in time of those with the least margin; none without points.
  std::optional<std::size_t> least;
  int aboveCount = 0;
  bool above() const { return aboveCount > 0; }
};

// The check of the path against the profile.  A step whose time goes
// backwards is named among the reversals; both of its points are checked,
// and no profile row between them.
OxygenCheckResult checkOxygen(const std::vector<OxygenPathPoint>& path,
                              const OxygenProfile& profile);

}  // namespace orvek
