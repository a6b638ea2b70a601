// The program without the terrain check: runs with --terrain never get here
// (they are handed over to orvek-terrain), so the route on WGS-84, the
// picture and the report page are left.
#include "driver/profile_picture.h"
#include "driver/report_page.h"
#include "driver/route_checks.h"
#include "driver/wgs84_outputs.h"
#include "model/run_stop.h"

namespace orvek {

struct TerrainSession::Model {};

TerrainSession::TerrainSession(const ProgramOptions&) {}

TerrainSession::~TerrainSession() = default;

struct RouteChecks::TerrainCheck {};

RouteChecks::RouteChecks(const ProgramOptions& options, TerrainSession& terrain,
                         Console& console)
    : options_(options), session_(terrain), console_(console) {}

RouteChecks::~RouteChecks() = default;

void RouteChecks::writeOutputs(const RunData& run) {
  const std::optional<Wgs84Route> wgs84 =
      writeWgs84IfAsked(options_, run, wgs84Summary_, largestDeviationNm_);
  writeProfilePicture(options_, run, std::nullopt);
  if (!options_.report) return;
  ReportPageInput page = reportPageInput(options_, run, std::nullopt);
  if (wgs84) page.wgs84 = reportWgs84RouteOf(*wgs84);
  writeRunReportPage(options_, run, page);
}

void RouteChecks::writeSummary(Console& console, const RunData& run) const {
  writeWgs84Summary(console, wgs84Summary_);
  writeProfilePictureName(options_, console, run);
  writeReportPageName(options_, console, run);
}

int RouteChecks::routeExitStatus() const { return EXIT_NORMAL; }

RouteFigures RouteChecks::figures() const {
  RouteFigures figures;
  figures.largestDeviationNm = largestDeviationNm_;
  return figures;
}

}  // namespace orvek
