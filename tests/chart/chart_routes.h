// Routes for the profile picture tests: the projections of the golden
// input files, made by the program's own path computation, and small
// tables built point by point.
#pragma once

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "chart/profile_chart.h"
#include "driver/run.h"
#include "model/constants.h"
#include "test_support.h"

namespace orvek::testing {

// The projection of the input files of a golden folder, computed in the
// working folder (a ScratchFolder).
inline RunData projectGoldenInputs(const std::string& folder) {
  for (const char* name : {"PATH_INPUT.txt", "TURN_INPUT.txt"}) {
    std::filesystem::copy_file(testData("golden/" + folder + "/" + name), name,
                               std::filesystem::copy_options::overwrite_existing);
  }
  RunData run;
  std::istringstream in;
  std::ostringstream out;
  Console console(in, out);
  TextSink tracks;
  computeProjection(run, console, tracks);
  return run;
}

// The picture of a projected run, as the driver asks for it.
inline ProfileChartInput chartInputOf(const RunData& run, const std::string& runName) {
  ProfileChartInput input;
  input.table = &run.table;
  input.pointCount = run.parameters.pointCount;
  input.runName = runName;
  input.turns = chartTurns(run.turns, run.turnArcs);
  input.programVersion = RunParameters::PROGRAM_VERSION;
  return input;
}

// A table reset as a run resets it, with the given distances and true
// altitudes in the main path and in the path without decrement.
inline TrackTable tableOf(const std::vector<float>& trkFeet, const std::vector<float>& elevFeet) {
  TrackTable table;
  table.reset();
  for (std::size_t i = 0; i < trkFeet.size(); ++i) {
    const int point = static_cast<int>(i) + 1;
    for (const PathVariant variant : {WithDecrement, WithoutDecrement}) {
      table(variant, TRK, point) = trkFeet[i];
      table(variant, Elev, point) = elevFeet[i];
    }
  }
  return table;
}

}  // namespace orvek::testing
