#include "driver/wgs84_outputs.h"

#include "geodesy/wgs84_report.h"

namespace orvek {

Wgs84Route wgs84RouteOf(const RunData& run) {
  if (!run.positionRecord) return {};
  return buildWgs84Route(*run.positionRecord, run.table, run.parameters.pointCount, run.path);
}

std::vector<std::string> writeWgs84Outputs(const ProgramOptions& options, const RunData& run) {
  if (!options.wgs84) return {};
  const Wgs84Route route = wgs84RouteOf(run);
  writeWgs84Files(route, run.parameters.runName);
  return wgs84SummaryLines(route, run.parameters.runName);
}

void writeWgs84Summary(Console& console, const std::vector<std::string>& summaryLines) {
  for (const std::string& line : summaryLines) console.writeMessage({line});
}

}  // namespace orvek
