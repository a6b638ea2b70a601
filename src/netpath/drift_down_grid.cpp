#include "netpath/drift_down_grid.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "model/run_stop.h"
#include "text/number_text.h"
#include "text/visible_text.h"

namespace orvek {

namespace {

constexpr const char* RANGE_ERROR = "the drift-down table does not cover the flight";

double linear(double a, double b, double fraction) { return a + (b - a) * fraction; }

// The one or two indices of `values` (rising) around `value`, and the
// fraction towards the second; empty outside the range.
std::optional<std::pair<std::vector<std::size_t>, double>> bracketOf(
    const std::vector<double>& values, double value) {
  if (values.empty() || value < values.front() || value > values.back()) return std::nullopt;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (values[i] == value) return std::make_pair(std::vector<std::size_t>{i}, 0.0);
    if (values[i] > value) {
      const double fraction = (value - values[i - 1]) / (values[i] - values[i - 1]);
      return std::make_pair(std::vector<std::size_t>{i - 1, i}, fraction);
    }
  }
  return std::nullopt;
}

// The column's performance at an altitude within it, linear between the
// two altitudes around it.
Performance columnPerformanceAt(const AltitudeColumn& column, double altitudeFt) {
  const std::vector<ColumnPoint>& points = column.points;
  std::size_t upper = 1;
  while (upper + 1 < points.size() && points[upper].pressureAltitudeFt < altitudeFt) ++upper;
  const ColumnPoint& a = points[upper - 1];
  const ColumnPoint& b = points[upper];
  if (altitudeFt == a.pressureAltitudeFt) return {a.netGradientPct, a.grossGradientPct, a.tasKt};
  if (altitudeFt == b.pressureAltitudeFt) return {b.netGradientPct, b.grossGradientPct, b.tasKt};
  const double fraction =
      (altitudeFt - a.pressureAltitudeFt) / (b.pressureAltitudeFt - a.pressureAltitudeFt);
  return {linear(a.netGradientPct, b.netGradientPct, fraction),
          linear(a.grossGradientPct, b.grossGradientPct, fraction),
          linear(a.tasKt, b.tasKt, fraction)};
}

Performance linear(const Performance& a, const Performance& b, double fraction) {
  return {linear(a.netGradientPct, b.netGradientPct, fraction),
          linear(a.grossGradientPct, b.grossGradientPct, fraction),
          linear(a.tasKt, b.tasKt, fraction)};
}

std::string rangeText(const std::vector<double>& values, const char* unit, bool signedValues) {
  const auto text = [signedValues](double value) {
    return signedValues ? signedSignificantText(value, 6) : significantText(value, 6);
  };
  return text(values.front()) + " to " + text(values.back()) + " " + unit;
}

}  // namespace

DriftDownGrid driftDownGridOf(const DriftDownTable& table, const std::string& configuration,
                              double engineDecrementPct) {
  DriftDownGrid grid;
  grid.fullPath = table.fullPath;
  grid.sha256 = table.sha256;
  grid.weightUnit = table.weightUnit;
  grid.gradientKind = table.gradientKind;
  grid.configuration = configuration;
  grid.engineDecrementPct = engineDecrementPct;
  std::map<std::pair<double, double>, std::vector<ColumnPoint>> byPair;
  std::set<std::string> configurations;
  for (const DriftDownRow& row : table.rows) {
    configurations.insert(row.configuration);
    if (row.configuration != configuration) continue;
    const double net = row.gradientPct - engineDecrementPct;
    byPair[{row.weight, row.isaDeviationC}].push_back(
        {row.pressureAltitudeFt, net, row.gradientPct, row.tasKt, row.line});
  }
  if (byPair.empty()) {
    std::string held;
    for (const std::string& name : configurations) {
      held += (held.empty() ? "'" : ", '") + visibleText(name) + "'";
    }
    throw FileError(DRIFT_DOWN_TABLE_ERROR, visibleText(table.fullPath),
                    "no row of the configuration '" + visibleText(configuration) +
                        "'; the table holds " + held);
  }
  std::set<double> weights, isas;
  for (const auto& [pair, points] : byPair) {
    weights.insert(pair.first);
    isas.insert(pair.second);
  }
  grid.weights.assign(weights.begin(), weights.end());
  grid.isaDeviationsC.assign(isas.begin(), isas.end());
  for (const double weight : grid.weights) {
    for (const double isa : grid.isaDeviationsC) {
      AltitudeColumn column{weight, isa, byPair.at({weight, isa})};
      std::sort(column.points.begin(), column.points.end(),
                [](const ColumnPoint& a, const ColumnPoint& b) {
                  return a.pressureAltitudeFt < b.pressureAltitudeFt;
                });
      grid.columns.push_back(std::move(column));
    }
  }
  return grid;
}

void checkWeightWithinTable(const DriftDownGrid& grid, double weight) {
  if (bracketOf(grid.weights, weight)) return;
  const char* unit = weightUnitText(grid.weightUnit);
  throw FileError(RANGE_ERROR, visibleText(grid.fullPath),
                  "the weight " + significantText(weight, 6) + " " + unit +
                      " (--weight) is outside the table's weights, " +
                      rangeText(grid.weights, unit, false),
                  "The table is never extrapolated.");
}

DayGrid dayGridOf(const DriftDownGrid& grid, double weight, double isaDeviationC,
                  const std::string& isaSource) {
  DayGrid day;
  day.weight = weight;
  day.isaDeviationC = isaDeviationC;
  checkWeightWithinTable(grid, weight);
  const auto weights = bracketOf(grid.weights, weight);
  const auto isas = bracketOf(grid.isaDeviationsC, isaDeviationC);
  if (!isas) {
    throw FileError(RANGE_ERROR, visibleText(grid.fullPath),
                    "the ISA deviation " + signedSignificantText(isaDeviationC, 6) + " \u00B0C (" + isaSource +
                        ") is outside the table's ISA deviations, " +
                        rangeText(grid.isaDeviationsC, "\u00B0C", true),
                    "The table is never extrapolated.");
  }
  day.weightIndices = weights->first;
  day.weightFraction = weights->second;
  day.isaIndices = isas->first;
  day.isaFraction = isas->second;
  bool first = true;
  for (const ColumnShare& share : columnSharesOf(grid, day)) {
    const AltitudeColumn& column = grid.columns[share.column];
    const double low = column.points.front().pressureAltitudeFt;
    const double high = column.points.back().pressureAltitudeFt;
    day.lowestFt = first ? low : std::max(day.lowestFt, low);
    day.highestFt = first ? high : std::min(day.highestFt, high);
    first = false;
  }
  return day;
}

std::vector<ColumnShare> columnSharesOf(const DriftDownGrid& grid, const DayGrid& day) {
  std::vector<ColumnShare> shares;
  for (std::size_t w = 0; w < day.weightIndices.size(); ++w) {
    const double weightShare = day.weightIndices.size() == 1 ? 1.0
                               : w == 0                      ? 1.0 - day.weightFraction
                                                             : day.weightFraction;
    for (std::size_t i = 0; i < day.isaIndices.size(); ++i) {
      const double isaShare = day.isaIndices.size() == 1 ? 1.0
                              : i == 0                   ? 1.0 - day.isaFraction
                                                         : day.isaFraction;
      shares.push_back({day.weightIndices[w] * grid.isaDeviationsC.size() + day.isaIndices[i],
                        weightShare * isaShare});
    }
  }
  return shares;
}

std::optional<Performance> performanceAt(const DriftDownGrid& grid, const DayGrid& day,
                                         double pressureAltitudeFt) {
  if (!(pressureAltitudeFt >= day.lowestFt && pressureAltitudeFt <= day.highestFt)) {
    return std::nullopt;
  }
  const std::size_t isaCount = grid.isaDeviationsC.size();
  std::vector<Performance> atWeights;
  for (const std::size_t w : day.weightIndices) {
    std::vector<Performance> atIsas;
    for (const std::size_t i : day.isaIndices) {
      atIsas.push_back(columnPerformanceAt(grid.columns[w * isaCount + i], pressureAltitudeFt));
    }
    atWeights.push_back(atIsas.size() == 1 ? atIsas[0]
                                           : linear(atIsas[0], atIsas[1], day.isaFraction));
  }
  return atWeights.size() == 1 ? atWeights[0]
                               : linear(atWeights[0], atWeights[1], day.weightFraction);
}

std::optional<double> netLevelOffFt(const DriftDownGrid& grid, const DayGrid& day) {
  std::set<double> altitudes{day.lowestFt, day.highestFt};
  for (const ColumnShare& share : columnSharesOf(grid, day)) {
    for (const ColumnPoint& point : grid.columns[share.column].points) {
      if (point.pressureAltitudeFt > day.lowestFt && point.pressureAltitudeFt < day.highestFt) {
        altitudes.insert(point.pressureAltitudeFt);
      }
    }
  }
  std::optional<std::pair<double, double>> above;  // altitude, gradient
  for (auto at = altitudes.rbegin(); at != altitudes.rend(); ++at) {
    const double gradient = performanceAt(grid, day, *at)->netGradientPct;
    if (gradient >= 0.0) {
      if (!above) return *at;
      // Linear between the two altitudes, as the interpolation is.
      return *at + (above->first - *at) * (gradient / (gradient - above->second));
    }
    above = std::make_pair(*at, gradient);
  }
  return std::nullopt;
}

std::string dayRangeText(const DriftDownGrid& grid, const DayGrid& day) {
  return significantText(day.lowestFt, 6) + " to " + significantText(day.highestFt, 6) +
         " ft at " + significantText(day.weight, 6) + " " + weightUnitText(grid.weightUnit) + ", ISA " +
         signedSignificantText(day.isaDeviationC, 6);
}

void checkGradientRisesLowerDown(const DriftDownGrid& grid, const DayGrid& day, double lowFt,
                                 double highFt) {
  for (const ColumnShare& share : columnSharesOf(grid, day)) {
    if (share.share == 0.0) continue;
    const std::vector<ColumnPoint>& points = grid.columns[share.column].points;
    for (std::size_t k = 1; k < points.size(); ++k) {
      const ColumnPoint& lower = points[k - 1];
      const ColumnPoint& upper = points[k];
      if (!(lower.pressureAltitudeFt < highFt && upper.pressureAltitudeFt > lowFt)) continue;
      if (lower.netGradientPct >= upper.netGradientPct) continue;
      throw FileError(
          DRIFT_DOWN_TABLE_ERROR, visibleText(grid.fullPath),
          "lines " + std::to_string(upper.line) + " and " + std::to_string(lower.line) +
              ": the net gradient falls from " + significantText(upper.netGradientPct, 6) +
              " % at " + significantText(upper.pressureAltitudeFt, 6) + " ft to " +
              significantText(lower.netGradientPct, 6) + " % at " +
              significantText(lower.pressureAltitudeFt, 6) + " ft, lower down, within the altitudes the path flies",
          "Drift-down performance improves lower down; the net path relies on it.");
    }
  }
}

}  // namespace orvek
