#include "oxygen/oxygen_check.h"

#include <algorithm>

namespace orvek {

namespace {

OxygenEvaluation evaluationAt(double minutes, double paltFeet, double limitFeet) {
  OxygenEvaluation evaluation;
  evaluation.minutes = minutes;
  evaluation.paltFeet = paltFeet;
  evaluation.limitFeet = limitFeet;
  evaluation.marginFeet = limitFeet - paltFeet;
  evaluation.above = evaluation.marginFeet < 0.0;
  return evaluation;
}

// The profile rows strictly between the two points of a step forward in
// time, with the path's altitude there taken linear in time.
void addRowsBetween(const OxygenPathPoint& a, const OxygenPathPoint& b,
                    const OxygenProfile& profile, std::vector<OxygenEvaluation>& evaluations) {
  for (const OxygenProfileRow& row : profile.rows) {
    if (row.minutes <= a.minutes || row.minutes >= b.minutes) continue;
    const double fraction = (row.minutes - a.minutes) / (b.minutes - a.minutes);
    const double paltFeet = a.paltFeet + (b.paltFeet - a.paltFeet) * fraction;
    OxygenEvaluation evaluation = evaluationAt(row.minutes, paltFeet, row.altitudeFeet);
    evaluation.pointBefore = a.point;
    evaluations.push_back(evaluation);
  }
}

// Where the margin crosses zero between two evaluations next in time.
double crossingMinutes(const OxygenEvaluation& a, const OxygenEvaluation& b) {
  if (b.minutes == a.minutes) return a.minutes;
  const double fraction = a.marginFeet / (a.marginFeet - b.marginFeet);
  return a.minutes + (b.minutes - a.minutes) * fraction;
}

std::vector<OxygenAboveStretch> aboveStretchesOf(const std::vector<OxygenEvaluation>& evaluations) {
  std::vector<OxygenAboveStretch> stretches;
  for (std::size_t i = 0; i < evaluations.size(); ++i) {
    const OxygenEvaluation& here = evaluations[i];
    if (!here.above) continue;
    const bool starts = i == 0 || !evaluations[i - 1].above;
    const bool ends = i + 1 == evaluations.size() || !evaluations[i + 1].above;
    if (starts) {
      stretches.push_back({i == 0 ? here.minutes : crossingMinutes(evaluations[i - 1], here),
                           here.minutes});
    }
    if (ends) {
      stretches.back().toMinutes =
          i + 1 == evaluations.size() ? here.minutes : crossingMinutes(here, evaluations[i + 1]);
    }
  }
  return stretches;
}

}  // namespace

std::vector<OxygenPathPoint> oxygenPathOf(const TrackTable& table, int pointCount) {
  std::vector<OxygenPathPoint> path;
  if (pointCount < 1) return path;
  const double start = double{table(WithDecrement, Time, 1)};
  for (int p = 1; p <= pointCount && p <= MAX_POINTS; ++p) {
    path.push_back({p, double{table(WithDecrement, Time, p)} - start,
                    double{table(WithDecrement, Palt, p)}});
  }
  return path;
}

OxygenCheckResult checkOxygen(const std::vector<OxygenPathPoint>& path,
                              const OxygenProfile& profile) {
  OxygenCheckResult result;
  std::vector<OxygenEvaluation>& evaluations = result.evaluations;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const OxygenPathPoint& point = path[i];
    OxygenEvaluation evaluation =
        evaluationAt(point.minutes, point.paltFeet, oxygenLimitFeet(profile, point.minutes));
    evaluation.point = point.point;
    evaluations.push_back(evaluation);
    if (i + 1 == path.size()) continue;
    const OxygenPathPoint& next = path[i + 1];
    if (next.minutes < point.minutes) {
      result.timeReversals.push_back({point.point, next.point});
    } else {
      addRowsBetween(point, next, profile, evaluations);
    }
  }
  std::stable_sort(evaluations.begin(), evaluations.end(),
                   [](const OxygenEvaluation& a, const OxygenEvaluation& b) {
                     return a.minutes < b.minutes;
                   });
  for (std::size_t i = 0; i < evaluations.size(); ++i) {
    if (evaluations[i].above) ++result.aboveCount;
    if (!result.least || evaluations[i].marginFeet < evaluations[*result.least].marginFeet) {
      result.least = i;
    }
  }
  result.aboveStretches = aboveStretchesOf(evaluations);
  return result;
}

}  // namespace orvek
