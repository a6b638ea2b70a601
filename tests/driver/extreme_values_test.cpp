// Whole projections, in process, on input files with random values: every
// run must end in finite numbers or in one of the program's own stops,
// never in a crash, a hang, a write past the track table or a NaN in a path
// that a report shows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../input/input_texts.h"
#include "driver/run.h"
#include "geodesy/wgs84_route.h"
#include "kml/kml_document.h"
#include "model/run_stop.h"
#include "report/all_tracks_report.h"
#include "test_support.h"
#include "text/output_file.h"

namespace orvek {
namespace {

using testing::joinLines;
using testing::crlfLines;

// Texts of at most 10 columns, each read as the value it spells.
const std::vector<std::string> EXTREME_VALUES = {
    "0.",     "-0.",     "1.",       "-1.",    "0.5",    "1.E-30",  "-1.E-30", "1.E9",
    "-1.E9",  "90.",     "-90.",     "89.9999", "180.",  "-180.",   "270.",    "360.",
    "400.",   "-400.",   "1.E6",     "-216.65", "-288.15", "5.",    "28200.",  "51000.",
    "-105.",  "175.",    "2.",       "3.",     "4.",     "200.",    "201.",    "36089.24",
    "1.E30",  "-1.E30",  "3.4E38",   "-3.4E38", "1.E38",
};

// Discards what it is given.
class NullSink : public LineSink {
 public:
  void write(std::string_view) override {}
};

std::string fixedText(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

class RandomInputTest : public ::testing::Test {
 protected:
  using ValueText = std::function<std::string(int row)>;

  // Columns 56-70 of a header row, right-aligned.
  static void setValue(std::vector<std::string>& rows, int row, const std::string& value) {
    std::string& line = rows.at(static_cast<std::size_t>(row - 1));
    line.resize(55, ' ');
    line += std::string(15 - value.size(), ' ') + value;
  }

  static std::string pointRow(int i, const std::string& trk, const std::string& alt,
                              const std::string& time) {
    auto field = [](const std::string& v) { return std::string(10 - v.size(), ' ') + v; };
    std::string row(1, ' ');
    row += std::to_string(i);
    row.resize(10, ' ');
    return row + field(trk) + field(alt) + field(time);
  }

  // Both input files from the samples with the values the functions give:
  // header(row) for the value rows, point(i, column) for the point rows.
  void writeInputs(const ValueText& pathValue, int points,
                   const std::function<std::string(int, int)>& pointValue,
                   const ValueText& turnValue) {
    std::vector<std::string> path = crlfLines(testing::samplePathText());
    for (int row : {7, 8, 9, 11, 14, 15, 18, 19, 23}) setValue(path, row, pathValue(row));
    setValue(path, 26, std::to_string(points) + ".");
    path.resize(43);
    for (int i = 1; i <= points; ++i) {
      path.push_back(pointRow(i, pointValue(i, 1), pointValue(i, 2), pointValue(i, 3)));
    }
    std::vector<std::string> turn = crlfLines(testing::sampleTurnText());
    for (int row : {5, 9, 10, 11, 12, 16, 17, 18, 19, 23, 24, 25, 26, 29}) {
      setValue(turn, row, turnValue(row));
    }
    testing::writeFile("PATH_INPUT.txt", joinLines(path));
    testing::writeFile("TURN_INPUT.txt", joinLines(turn));
  }

  // The projection of the input files; the stop it ended with, if any.
  std::optional<RunStop> project(RunData& run) {
    std::istringstream in;
    std::ostringstream out;
    Console console(in, out);
    NullSink tracks;
    try {
      computeProjection(run, console, tracks);
      return std::nullopt;
    } catch (const RunStop& stop) {
      return stop;
    }
  }

  double uniform(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  }
  bool oneIn(int n) { return random() % static_cast<unsigned>(n) == 0; }

  std::mt19937 random{4711};
  testing::ScratchFolder folder;
};

bool isCapacityStop(const RunStop& stop) {
  return !stop.messages.empty() && stop.messages[0].find("200") != std::string::npos;
}

// The route on WGS-84 of a finished projection: every position is replayed
// from the record, so the only stop is a route that has no WGS-84 image
// (over or too near a pole).
::testing::AssertionResult wgs84RouteIsLaidOrStopsAtAPole(const RunData& run) {
  try {
    const Wgs84Route route = buildWgs84Route(*run.positionRecord, run.table,
                                             run.parameters.pointCount, run.path);
    for (const Wgs84Path& path : route.paths) {
      for (const Wgs84PathPoint& point : path.points) {
        if (!std::isfinite(point.wgs84.latDeg) || !std::isfinite(point.wgs84.lonDeg) ||
            !std::isfinite(point.deviationFeet)) {
          return ::testing::AssertionFailure() << "point " << point.point << " not finite";
        }
      }
    }
  } catch (const RunStop& stop) {
    if (stop.messages.size() < 2 || stop.messages[1].find("pole") == std::string::npos) {
      return ::testing::AssertionFailure() << stop.messages.at(0);
    }
  }
  return ::testing::AssertionSuccess();
}

// Flights a user might really plan, drawn wide: any start, bearing, wind
// and temperature, up to 40 points with distances that may repeat or run
// back, up to three turns of any size.  Every path must come out finite;
// the only stop allowed is the table capacity.
TEST_F(RandomInputTest, RealisticFlightsGiveFiniteNumbersInEveryPath) {
  int projected = 0;
  for (int draw = 0; draw < 300; ++draw) {
    const int points = static_cast<int>(random() % 41);
    float trk = 0.0f;
    float alt = 0.0f;
    writeInputs(
        [&](int row) {
          switch (row) {
            case 7: return fixedText(uniform(-89.0, 89.0), 6);
            case 8: return fixedText(uniform(-180.0, 180.0), 6);
            case 9: return fixedText(uniform(-30.0, 400.0), 2);
            case 11: return fixedText(uniform(-60.0, 60.0), 1);
            case 14: return fixedText(oneIn(3) ? 0.0 : uniform(0.0, 300.0), 1);
            case 15: return fixedText(uniform(0.0, 360.0), 0) + ".";
            case 18: return std::string(oneIn(4) ? "0." : "1.");
            case 19: return fixedText(uniform(0.0, 60000.0), 0) + ".";
            default: return std::string(oneIn(2) ? "0." : "1.");  // altitude type
          }
        },
        points,
        [&](int i, int column) {
          if (column == 1) {
            trk = i == 1 ? 0.0f : trk + (oneIn(8) ? 0.0f : static_cast<float>(uniform(-500.0, 60000.0)));
            return fixedText(trk, 0) + ".";
          }
          if (column == 2) {
            alt = i == 1 || !oneIn(2) ? static_cast<float>(uniform(0.0, 45000.0)) : alt;
            return fixedText(alt, 0) + ".";
          }
          return fixedText(i * uniform(0.0, 2.0), 2);
        },
        [&](int row) {
          switch (row) {
            case 5: return std::to_string(random() % 4) + ".";
            case 29: return std::string(oneIn(2) ? "0." : "1.");
            default:
              switch ((row - 9) % 7) {
                case 0: return fixedText(uniform(-5000.0, 600000.0), 0) + ".";
                case 1: return fixedText(uniform(500.0, 100000.0), 0) + ".";
                case 2: return fixedText(uniform(-400.0, 400.0), 0) + ".";
                default: return fixedText(uniform(0.0, 5.0), 2);
              }
          }
        });
    RunData run;
    run.positionRecord.emplace();
    const std::optional<RunStop> stop = project(run);
    if (stop) {
      ASSERT_TRUE(isCapacityStop(*stop)) << "draw " << draw << ": " << stop->messages[0];
      continue;
    }
    ASSERT_TRUE(wgs84RouteIsLaidOrStopsAtAPole(run)) << "draw " << draw;
    ++projected;
  }
  EXPECT_GT(projected, 200);
}

// Values from the extremes a field can hold, up to the ends of the float
// range: the run ends in outputs or in a stop, whichever it is.
TEST_F(RandomInputTest, ExtremeValuesEndInOutputsOrAStop) {
  const auto pick = [&] { return EXTREME_VALUES[random() % EXTREME_VALUES.size()]; };
  const std::vector<std::string> samplePath = crlfLines(testing::samplePathText());
  const std::vector<std::string> sampleTurn = crlfLines(testing::sampleTurnText());
  const auto sampleValue = [](const std::vector<std::string>& rows, int row) {
    std::string text = rows.at(static_cast<std::size_t>(row - 1)).substr(55);
    return text.substr(text.find_first_not_of(' '));
  };
  int written = 0;
  int stopped = 0;
  for (int draw = 0; draw < 300; ++draw) {
    std::filesystem::remove(kmlFileName("Extreme"));
    writeInputs([&](int row) { return oneIn(3) ? pick() : sampleValue(samplePath, row); },
                static_cast<int>(random() % 12),
                [&](int i, int column) {
                  if (!oneIn(3)) return column == 1 ? std::to_string(i * 20000) + "." : std::string("1.");
                  return pick();
                },
                [&](int row) { return oneIn(3) ? pick() : sampleValue(sampleTurn, row); });
    RunData run;
    run.parameters.runName = "Extreme";
    run.positionRecord.emplace();
    if (project(run)) {
      ++stopped;
      continue;
    }
    ASSERT_TRUE(wgs84RouteIsLaidOrStopsAtAPole(run)) << "draw " << draw;
    OutputTextFile report(RunFolder{}, ALL_TRACKS_FILE);
    writeAllTracksReport(report, run.table, run.parameters.pointCount,
                         RunParameters::PROGRAM_VERSION, run.parameters.runName, run.path,
                         run.turns);
    report.close();
    OutputTextFile kml(RunFolder{}, kmlFileName(run.parameters.runName));
    writeKmlDocument(kml, RunFolder{}, run.table, run.parameters.pointCount, run.path.splayFlag,
                     run.parameters.runName);
    kml.close();
    ASSERT_TRUE(std::filesystem::exists(kmlFileName(run.parameters.runName)));
    ASSERT_FALSE(std::filesystem::exists("SCRATCH_PAD"));
    ++written;
  }
  EXPECT_GT(written, 30);
  EXPECT_GT(stopped, 30);
}

}  // namespace
}  // namespace orvek
