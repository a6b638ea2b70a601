#include "driver/route_checks.h"

#include <filesystem>

#include "chart/profile_chart.h"
#include "terrain/terrain_report.h"

namespace orvek {

#if ORVEK_WITH_TERRAIN

namespace {

ChartStepVerdict chartVerdictOf(TerrainVerdict verdict) {
  switch (verdict) {
    case TerrainVerdict::Clear: return ChartStepVerdict::Clear;
    case TerrainVerdict::Below: return ChartStepVerdict::Below;
    case TerrainVerdict::NoData: return ChartStepVerdict::NoData;
  }
  return ChartStepVerdict::NoData;
}

// The model's file names as the picture's footer shows them.
std::string modelNames(const TerrainModel& model) {
  std::string names;
  for (const std::string& path : model.filePaths()) {
    if (!names.empty()) names += ", ";
    names += std::filesystem::path(path).filename().string();
  }
  return names;
}

}  // namespace

ChartTerrain chartTerrainOf(const TerrainCheckResult& result, const TerrainModel& model) {
  ChartTerrain terrain;
  for (const ProfileStation& station : result.profile) {
    terrain.profile.push_back({station.distanceNm, station.hasTerrain, station.highestTerrainFeet});
  }
  for (const TerrainStepResult& step : result.steps) {
    terrain.steps.push_back({step.step, chartVerdictOf(step.verdict)});
  }
  if (result.leastStepIndex >= 0) {
    const TerrainStepResult& least = result.steps[static_cast<std::size_t>(result.leastStepIndex)];
    terrain.hasLeast = true;
    terrain.leastClearanceFeet = least.leastClearanceFeet;
    terrain.leastNm = least.leastNm;
    terrain.leastPathFeet = least.leastPathFeet;
  }
  terrain.modelName = modelNames(model);
  return terrain;
}

RouteChecks::RouteChecks(const ProgramOptions& options, Console& console) : options_(options) {
  if (options.terrainFiles.empty()) return;
  model_ = std::make_unique<TerrainModel>(options.terrainFiles);
  for (const std::string& warning : model_->warnings()) {
    console.errors().writeMessage({"WARNING - ", warning});
  }
}

RouteChecks::~RouteChecks() {
  if (!model_) return;
  model_.reset();
  releaseTerrainLibrary();
}

#else  // the program without the terrain check: runs with --terrain are handed over

RouteChecks::RouteChecks(const ProgramOptions& options, Console&) : options_(options) {}

RouteChecks::~RouteChecks() = default;

#endif

void RouteChecks::writeOutputs(const RunData& run) {
  const int pointCount = run.parameters.pointCount;
#if ORVEK_WITH_TERRAIN
  if (model_) {
    const bool splayOn = run.path.splayFlag == 1.0f;
    result_ = checkTerrain(run.table, pointCount, splayOn, options_.clearanceFeet, *model_);
    writeTerrainFiles(*result_, *model_, run.path.splayDistance, run.parameters.runName);
  }
#endif
  if (options_.profile) {
    ProfileChartInput chart;
    chart.table = &run.table;
    chart.pointCount = pointCount;
    chart.runName = run.parameters.runName;
    chart.turns = chartTurns(run.turns, run.turnArcs);
    chart.clearanceFeet = options_.clearanceFeet;
#if ORVEK_WITH_TERRAIN
    if (result_) chart.terrain = chartTerrainOf(*result_, *model_);
#endif
    chart.programVersion = RunParameters::PROGRAM_VERSION;
    writeProfileSvg(profileSvgFileName(run.parameters.runName), chart);
  }
}

void RouteChecks::writeSummary(Console& console, const RunData& run) const {
#if ORVEK_WITH_TERRAIN
  if (result_) {
    for (const std::string& line : terrainSummaryLines(*result_, run.parameters.runName)) {
      console.writeMessage({line});
    }
  }
#endif
  if (options_.profile) {
    console.writeMessage({" <", profileSvgFileName(run.parameters.runName),
                          "> - vertical profile of the flight path"});
  }
}

bool RouteChecks::routeFails() const {
  return result_ && (result_->belowSteps > 0 || result_->noDataSteps > 0);
}

}  // namespace orvek
