// The program without the terrain check: runs with --terrain never get here
// (they are handed over to orvek-terrain), so only the picture is left.
#include "driver/profile_picture.h"
#include "driver/route_checks.h"
#include "model/run_stop.h"

namespace orvek {

struct RouteChecks::TerrainCheck {};

RouteChecks::RouteChecks(const ProgramOptions& options, Console&) : options_(options) {}

RouteChecks::~RouteChecks() = default;

void RouteChecks::writeOutputs(const RunData& run) {
  writeProfilePicture(options_, run, std::nullopt);
}

void RouteChecks::writeSummary(Console& console, const RunData& run) const {
  writeProfilePictureName(options_, console, run);
}

int RouteChecks::routeExitStatus() const { return EXIT_NORMAL; }

}  // namespace orvek
