#include "driver/wgs84_outputs.h"

#include "geodesy/wgs84_report.h"

namespace orvek {

Wgs84Route wgs84RouteOf(const RunData& run) {
  if (!run.positionRecord) return {};
  return buildWgs84Route(*run.positionRecord, run.table, run.parameters.pointCount, run.path);
}

void writeWgs84Outputs(const ProgramOptions& options, const RunData& run) {
  if (!options.wgs84) return;
  writeWgs84Files(wgs84RouteOf(run), run.parameters.runName);
}

void writeWgs84Summary(const ProgramOptions& options, Console& console, const RunData& run) {
  if (!options.wgs84) return;
  // Built again from the record (a few hundred rhumb lines): the route is
  // not kept between the outputs and the summary.
  for (const std::string& line : wgs84SummaryLines(wgs84RouteOf(run), run.parameters.runName)) {
    console.writeMessage({line});
  }
}

}  // namespace orvek
