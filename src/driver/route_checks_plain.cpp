// The program without the terrain check: runs with --terrain never get here
// (they are handed over to orvek-terrain), so only the picture is left.
#include "driver/profile_picture.h"
#include "driver/report_page.h"
#include "driver/route_checks.h"
#include "driver/wgs84_outputs.h"
#include "model/run_stop.h"

namespace orvek {

struct RouteChecks::TerrainCheck {};

RouteChecks::RouteChecks(const ProgramOptions& options, Console&) : options_(options) {}

RouteChecks::~RouteChecks() = default;

void RouteChecks::writeOutputs(const RunData& run) {
  wgs84Summary_ = writeWgs84Outputs(options_, run);
  writeProfilePicture(options_, run, std::nullopt);
  if (options_.report) writeRunReportPage(options_, run, reportPageInput(options_, run, std::nullopt));
}

void RouteChecks::writeSummary(Console& console, const RunData& run) const {
  writeWgs84Summary(console, wgs84Summary_);
  writeProfilePictureName(options_, console, run);
  writeReportPageName(options_, console, run);
}

int RouteChecks::routeExitStatus() const { return EXIT_NORMAL; }

}  // namespace orvek
