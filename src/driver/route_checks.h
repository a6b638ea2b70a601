// What a run adds beside the projection when asked on the command line: the
// terrain check against an elevation model and the vertical profile
// picture.  Both read the finished table and never change it.
//
// One interface, two builds: `orvek` links route_checks_plain.cpp, which
// has no terrain check (runs with --terrain are handed over to
// `orvek-terrain` before they start), and `orvek-terrain` links
// route_checks_terrain.cpp.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "driver/options.h"
#include "driver/run.h"
#include "text/text_files.h"

namespace orvek {

class RouteChecks {
 public:
  // Opens the elevation model of --terrain (names relative to the working
  // folder), before any file is written; its warnings go to the console's
  // report stream.  Throws FileError.
  RouteChecks(const ProgramOptions& options, Console& console);
  ~RouteChecks();
  RouteChecks(const RouteChecks&) = delete;
  RouteChecks& operator=(const RouteChecks&) = delete;

  // After the KML document: the terrain check with its files and the
  // profile picture, as the options ask.  Throws FileError.
  void writeOutputs(const RunData& run);

  // After the closing text: the terrain summary and the file names.
  void writeSummary(Console& console, const RunData& run) const;

  // The exit status the check means for the run: EXIT_ROUTE_FAILS when a
  // step lies below its clearance, EXIT_ROUTE_NOT_FULLY_CHECKED when some
  // step has no data or the route has fewer than two points, else
  // EXIT_NORMAL (also without a check).
  int routeExitStatus() const;

 private:
  struct TerrainCheck;  // the model and the check's result, in the build that has them
  const ProgramOptions& options_;
  std::unique_ptr<TerrainCheck> terrain_;
  // The console lines of --wgs84, kept from the outputs to the summary.
  std::vector<std::string> wgs84Summary_;
};

}  // namespace orvek
