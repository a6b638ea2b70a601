#include "driver/profile_picture.h"

namespace orvek {

ProfileChartInput profileChartInput(const ProgramOptions& options, const RunData& run,
                                    std::optional<ChartTerrain> terrain) {
  ProfileChartInput chart;
  chart.table = &run.table;
  chart.pointCount = run.parameters.pointCount;
  chart.runName = run.parameters.runName;
  chart.turns = chartTurns(run.turns, run.turnArcs);
  chart.clearanceFeet = options.clearanceFeet;
  chart.levelClearanceFeet = options.levelClearanceFeet;
  chart.terrain = std::move(terrain);
  chart.programVersion = RunParameters::PROGRAM_VERSION;
  return chart;
}

void writeProfilePicture(const ProgramOptions& options, const RunData& run,
                         std::optional<ChartTerrain> terrain) {
  if (!options.profile) return;
  writeProfileSvg(run.folder, profileSvgFileName(run.parameters.runName),
                  profileChartInput(options, run, std::move(terrain)));
}

void writeProfilePictureName(const ProgramOptions& options, Console& console,
                             const RunData& run) {
  if (!options.profile) return;
  console.writeMessage({" <", profileSvgFileName(run.parameters.runName),
                        "> - vertical profile of the flight path"});
}

}  // namespace orvek
