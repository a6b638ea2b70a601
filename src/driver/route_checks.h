// What a run adds beside the projection when asked on the command line: the
// terrain check against an elevation model and the vertical profile
// picture.  Both read the finished table and never change it.  The terrain
// check is built into orvek-terrain only (ORVEK_WITH_TERRAIN); orvek hands
// runs with --terrain over to it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chart/profile_chart.h"
#include "driver/options.h"
#include "driver/run.h"
#include "terrain/terrain_check.h"
#include "terrain/terrain_model.h"
#include "text/text_files.h"

namespace orvek {

class RouteChecks {
 public:
  // Opens the elevation model of --terrain, before any file is written;
  // its warnings go to the console's report stream.  Throws FileError.
  RouteChecks(const ProgramOptions& options, Console& console);
  // Lets GDAL go once the model is closed.
  ~RouteChecks();
  RouteChecks(const RouteChecks&) = delete;
  RouteChecks& operator=(const RouteChecks&) = delete;

  // After the KML document: the terrain check with its three files and the
  // profile picture, as the options ask.  Throws FileError.
  void writeOutputs(const RunData& run);

  // After the closing text: the terrain summary and the file names.
  void writeSummary(Console& console, const RunData& run) const;

  // True when the check found a step below the clearance or without data.
  bool routeFails() const;

 private:
  const ProgramOptions& options_;
#if ORVEK_WITH_TERRAIN
  std::unique_ptr<TerrainModel> model_;
#endif
  std::optional<TerrainCheckResult> result_;
};

#if ORVEK_WITH_TERRAIN
// The terrain figures of the profile picture, from the check's result.
ChartTerrain chartTerrainOf(const TerrainCheckResult& result, const TerrainModel& model);
#endif

}  // namespace orvek
