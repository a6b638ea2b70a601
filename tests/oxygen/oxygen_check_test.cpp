#include "oxygen/oxygen_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "oxygen/oxygen_report.h"
#include "test_support.h"

namespace orvek {
namespace {

OxygenProfile profileOf(const std::vector<std::pair<double, double>>& rows) {
  OxygenProfile profile;
  for (const auto& [minutes, feet] : rows) profile.rows.push_back({minutes, feet, 0});
  return profile;
}

// The CSV of a path against a profile, worked by hand: whole lines.
std::vector<std::string> csvOf(const std::vector<OxygenPathPoint>& path,
                               const std::vector<std::pair<double, double>>& rows) {
  testing::TextSink sink;
  writeOxygenCsv(sink, checkOxygen(path, profileOf(rows)));
  return testing::crlfLines(sink.text());
}

// A descent from 30000 ft to 10000 ft in 8 minutes, then level.
const std::vector<OxygenPathPoint> DESCENT = {
    {1, 0.0, 30000.0}, {2, 8.0, 10000.0}, {3, 20.0, 10000.0}};

TEST(OxygenCheck, EvaluatesThePointsAndTheRowsBetweenThem) {
  // Two rows: the limit falls from 31000 ft to 10500 ft over 10 minutes and
  // then holds.  At 8 min the limit is 31000 - 2050 * 8 = 14600.
  EXPECT_EQ(csvOf(DESCENT, {{0.0, 31000.0}, {10.0, 10500.0}}),
            (std::vector<std::string>{
                "time_min,point,palt_ft,limit_ft,margin_ft,verdict",
                "0.000,1,30000.0,31000.0,1000.0,WITHIN",
                "8.000,2,10000.0,14600.0,4600.0,WITHIN",
                "10.000,,10000.0,10500.0,500.0,WITHIN",
                "20.000,3,10000.0,10500.0,500.0,WITHIN",
            }));
  // A row at 4 min that only the path between points 1 and 2 breaks: there
  // the path is at 20000 ft, the limit 19000 ft.
  EXPECT_EQ(csvOf(DESCENT, {{0.0, 31000.0}, {4.0, 19000.0}, {8.0, 11000.0}}),
            (std::vector<std::string>{
                "time_min,point,palt_ft,limit_ft,margin_ft,verdict",
                "0.000,1,30000.0,31000.0,1000.0,WITHIN",
                "4.000,,20000.0,19000.0,-1000.0,ABOVE",
                "8.000,2,10000.0,11000.0,1000.0,WITHIN",
                "20.000,3,10000.0,11000.0,1000.0,WITHIN",
            }));
  // The last altitude holds: 9000 ft after 8 minutes puts point 3 above.
  EXPECT_EQ(csvOf(DESCENT, {{0.0, 31000.0}, {8.0, 10000.0}, {9.0, 9000.0}}),
            (std::vector<std::string>{
                "time_min,point,palt_ft,limit_ft,margin_ft,verdict",
                "0.000,1,30000.0,31000.0,1000.0,WITHIN",
                "8.000,2,10000.0,10000.0,0.0,WITHIN",
                "9.000,,10000.0,9000.0,-1000.0,ABOVE",
                "20.000,3,10000.0,9000.0,-1000.0,ABOVE",
            }));
}

// Pressure altitudes up, limits and margins down: an evaluation ABOVE by a
// hair never prints its altitude at or under its limit.
TEST(OxygenCheck, PrintsFiguresOnTheUnsafeSide) {
  const std::vector<OxygenPathPoint> path = {{1, 0.0, 10000.01}, {2, 1.0, 9999.96}};
  EXPECT_EQ(csvOf(path, {{0.0, 10000.0}, {1.0, 10000.0}}),
            (std::vector<std::string>{
                "time_min,point,palt_ft,limit_ft,margin_ft,verdict",
                "0.000,1,10000.1,10000.0,-0.1,ABOVE",
                "1.000,2,10000.0,10000.0,0.0,WITHIN",
            }));
}

TEST(OxygenCheck, SummarisesTheVerdict) {
  struct Case {
    std::vector<OxygenPathPoint> path;
    std::vector<std::pair<double, double>> rows;
    const char* verdict;
  };
  const Case cases[] = {
      {DESCENT, {{0.0, 31000.0}, {10.0, 10500.0}},
       "within the oxygen profile; least margin 500.0 ft at 10.000 min (profile row between "
       "points 2 and 3)"},
      {DESCENT, {{0.0, 30500.0}, {8.0, 10000.0}},
       "within the oxygen profile; least margin 0.0 ft at 8.000 min (point 2)"},
      // Above from where the margin crosses zero, half way between the
      // row at 4 min (-1000 ft) and the points either side (+1000 ft).
      {DESCENT, {{0.0, 31000.0}, {4.0, 19000.0}, {8.0, 11000.0}},
       "ABOVE the oxygen profile from 2.000 to 6.000 min; most above: 1000.0 ft at 4.000 min "
       "(profile row between points 1 and 2)"},
      // Above from the start, and again after the last row.
      {DESCENT, {{0.0, 29000.0}, {2.0, 26000.0}, {8.0, 10500.0}, {9.0, 9500.0}},
       "ABOVE the oxygen profile from 0.000 to 1.000 min and from 8.500 to 20.000 min; most "
       "above: 1000.0 ft at 0.000 min (point 1)"},
      {{}, {{0.0, 31000.0}, {10.0, 10500.0}}, "no point to check against the oxygen profile"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(oxygenVerdictText(checkOxygen(c.path, profileOf(c.rows))), c.verdict);
  }
}

// A step whose time goes backwards is named; both its points are checked,
// no row between them, and the evaluations stay in time order: the path
// passes 5 min twice, from point 1 to 2 and from point 3 to 4.
TEST(OxygenCheck, NamesAStepWhoseTimeGoesBackwards) {
  const std::vector<OxygenPathPoint> path = {
      {1, 0.0, 20000.0}, {2, 6.0, 15000.0}, {3, 4.0, 12000.0}, {4, 10.0, 10000.0}};
  const OxygenCheckResult result = checkOxygen(path, profileOf({{0.0, 21000.0}, {5.0, 21000.0}}));
  EXPECT_EQ(oxygenTimeWarnings(result),
            (std::vector<std::string>{
                "oxygen check: the time goes backwards from point 2 to point 3 of the path with "
                "the decrement; both points are checked"}));
  std::vector<int> points;
  for (const OxygenEvaluation& evaluation : result.evaluations) points.push_back(evaluation.point);
  EXPECT_EQ(points, (std::vector<int>{1, 3, 0, 0, 2, 4}));
}

}  // namespace
}  // namespace orvek
