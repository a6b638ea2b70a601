// The program with the terrain check (orvek-terrain).
#include <filesystem>
#include <optional>
#include <string>

#include "driver/profile_picture.h"
#include "driver/report_page.h"
#include "driver/report_page_terrain.h"
#include "driver/route_checks.h"
#include "driver/wgs84_outputs.h"
#include "model/run_stop.h"
#include "terrain/terrain_check.h"
#include "terrain/terrain_model.h"
#include "terrain/terrain_report.h"
#include "text/visible_text.h"

namespace orvek {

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
    names += visibleText(std::filesystem::path(path).filename().string());
  }
  return names;
}

// The terrain figures of the profile picture, from the check's result.
ChartTerrain chartTerrainOf(const TerrainCheckResult& result, const TerrainModel& model) {
  ChartTerrain terrain;
  for (const ProfileStation& station : result.profile) {
    terrain.profile.push_back({station.distanceNm, station.hasTerrain, station.highestTerrainFeet});
  }
  for (const TerrainStepResult& step : result.steps) {
    terrain.steps.push_back({step.step, chartVerdictOf(step.verdict)});
  }
  if (result.decisiveStepIndex >= 0) {
    const TerrainStepResult& decisive =
        result.steps[static_cast<std::size_t>(result.decisiveStepIndex)];
    terrain.hasLeast = true;
    terrain.leastStep = decisive.step;
    terrain.leastClearanceFeet = decisive.leastClearanceFeet;
    terrain.leastMarginFeet = decisive.marginFeet;
    terrain.leastNm = decisive.leastNm;
    terrain.leastPathFeet = decisive.leastPathFeet;
  }
  terrain.modelName = modelNames(model);
  return terrain;
}

TerrainRequirements requirementsOf(const ProgramOptions& options) {
  return {options.clearanceFeet, options.levelClearanceFeet.value_or(options.clearanceFeet)};
}

}  // namespace

struct RouteChecks::TerrainCheck {
  std::unique_ptr<TerrainModel> model;
  std::optional<TerrainCheckResult> result;
  Console* console = nullptr;  // for the warnings of the report page's relief
};

RouteChecks::RouteChecks(const ProgramOptions& options, Console& console) : options_(options) {
  if (options.terrainFiles.empty()) return;
  terrain_ = std::make_unique<TerrainCheck>();
  terrain_->console = &console;
  terrain_->model = std::make_unique<TerrainModel>(options.terrainFiles);
  for (const std::string& warning : terrain_->model->warnings()) {
    console.warn(visibleText(warning));
  }
}

RouteChecks::~RouteChecks() = default;

void RouteChecks::writeOutputs(const RunData& run) {
  wgs84Summary_ = writeWgs84Outputs(options_, run);
  std::optional<ChartTerrain> chartTerrain;
  if (terrain_) {
    const bool splayOn = run.path.splayFlag == 1.0f;
    terrain_->result =
        checkTerrain(terrainRouteOf(run.table, run.parameters.pointCount, splayOn),
                     requirementsOf(options_), *terrain_->model);
    TerrainReportContext context;
    context.identity = run.identity;
    writeTerrainFiles(*terrain_->result, *terrain_->model, run.path.splayDistance, context);
    chartTerrain = chartTerrainOf(*terrain_->result, *terrain_->model);
  }
  writeProfilePicture(options_, run, chartTerrain);
  if (!options_.report) return;
  ReportPageInput page = reportPageInput(options_, run, chartTerrain);
  if (terrain_) {
    addTerrainCheckToReport(page, *terrain_->result, *terrain_->model, run.path.splayDistance);
    addReliefToReport(page, *terrain_->model, *terrain_->console);
  }
  writeRunReportPage(options_, run, page);
}

void RouteChecks::writeSummary(Console& console, const RunData& run) const {
  if (terrain_ && terrain_->result) {
    for (const std::string& line : terrainSummaryLines(*terrain_->result, run.parameters.runName)) {
      console.writeMessage({line});
    }
  }
  writeWgs84Summary(console, wgs84Summary_);
  writeProfilePictureName(options_, console, run);
  writeReportPageName(options_, console, run);
}

int RouteChecks::routeExitStatus() const {
  if (!terrain_ || !terrain_->result) return EXIT_NORMAL;
  return terrain_->result->exitStatus();
}

}  // namespace orvek
