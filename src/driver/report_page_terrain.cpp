#include "driver/report_page_terrain.h"

#include <algorithm>

#include "html/plan_view.h"
#include "model/run_stop.h"
#include "terrain/terrain_relief.h"
#include "terrain/terrain_report.h"
#include "text/number_text.h"
#include "text/terrain_setting_text.h"

namespace orvek {

namespace {

ReportStepVerdict reportVerdictOf(TerrainVerdict verdict) {
  switch (verdict) {
    case TerrainVerdict::Clear: return ReportStepVerdict::Clear;
    case TerrainVerdict::Below: return ReportStepVerdict::Below;
    case TerrainVerdict::NoData: return ReportStepVerdict::NoData;
  }
  return ReportStepVerdict::NoData;
}

ReportPlace reportPlaceOf(const GeoPlace& place) { return {place.latitudeDeg, place.longitudeDeg}; }

ReportStep reportStepOf(const TerrainStepResult& step) {
  ReportStep row;
  row.step = step.step;
  row.fromPoint = step.fromPoint;
  row.toPoint = step.toPoint;
  row.fromNm = step.fromNm;
  row.toNm = step.toNm;
  row.pathFeetFrom = step.pathFeetFrom;
  row.pathFeetTo = step.pathFeetTo;
  row.hasTerrain = step.hasTerrain;
  row.highestTerrainFeet = step.highestTerrainFeet;
  row.highestPlace = reportPlaceOf(step.highestPlace);
  row.leastClearanceFeet = step.leastClearanceFeet;
  row.leastPlace = reportPlaceOf(step.leastPlace);
  row.leastNm = step.leastNm;
  row.requiredFeet = requirementAsPrintedFeet(step.requiredFeet);
  row.marginFeet = step.marginFeet;
  row.cells = step.cells;
  row.noDataCells = step.noDataCells;
  row.verdict = reportVerdictOf(step.verdict);
  for (const AreaCorner& corner : step.area) {
    row.area.push_back({corner.latitudeDeg, corner.longitudeDeg});
  }
  return row;
}

}  // namespace

bool namesHeightDatum(const TerrainCheckResult& result, const TerrainModel& model,
                      HeightDatumDeclaration declared) {
  const std::vector<HeightTreatment>& treatments = model.heightTreatments();
  const bool converted = std::any_of(treatments.begin(), treatments.end(),
                                     [](const HeightTreatment& t) { return t.convertToGeoid; });
  return converted || declared != HeightDatumDeclaration::FromModel ||
         result.corridorWidthNm > 0.0 || result.requirements.terrainErrorFeet > 0.0f;
}

void addTerrainCheckToReport(ReportPageInput& page, const TerrainCheckResult& result,
                             bool wgs84Corridor, const TerrainModel& model,
                             float splayDistanceFeet, HeightDatumDeclaration declared) {
  ReportTerrain terrain;
  terrain.modelFiles = model.filePaths();
  // Requirements as the check's files print them, rounded up.
  terrain.clearanceFeet = requirementAsPrintedFeet(double{result.requirements.clearanceFeet});
  if (result.requirements.levelClearanceFeet != result.requirements.clearanceFeet) {
    terrain.levelClearanceFeet =
        requirementAsPrintedFeet(double{result.requirements.levelClearanceFeet});
  }
  terrain.corridor = result.splayOn
                         ? decimalText(double{splayDistanceFeet}, 1) + " ft to each side of the path"
                         : "path line only, splay off";
  terrain.wgs84Corridor = wgs84Corridor;
  if (result.corridorWidthNm > 0.0) {
    terrain.corridorWidthNm = result.corridorWidthNm;
    terrain.corridor = corridorWidthText({result.corridorWidthNm});
  }
  if (namesHeightDatum(result, model, declared)) terrain.heightDatum = model.heightTreatmentText();
  terrain.terrainErrorFeet = result.requirements.terrainErrorFeet;
  for (const TerrainStepResult& step : result.steps) {
    terrain.steps.push_back(reportStepOf(step));
  }
  for (const ProfileStation& station : result.profile) {
    terrain.profile.push_back(
        {station.distanceNm, station.pathFeet, station.hasTerrain, station.highestTerrainFeet});
  }
  page.terrain = std::move(terrain);
  const std::string& runName = page.identity.runName;
  page.otherFiles.push_back({terrainCsvFileName(runName), "the terrain check step by step (CSV)"});
  page.otherFiles.push_back(
      {terrainTableFileName(runName), "the terrain check as a table, with its summary"});
  page.otherFiles.push_back(
      {terrainKmlFileName(runName), "the steps below the clearance or without data, for Google Earth"});
}

void addReliefToReport(ReportPageInput& page, const TerrainModel& model, Console& console) {
  if (!planViewRangeWarning(page).empty()) return;  // no map to lay a relief under
  try {
    ReliefPicture relief = shadedRelief(model, planMapWindow(page));
    if (relief.png.empty()) return;
    page.relief = std::move(relief);
  } catch (const FileError& error) {
    const std::string warning = "no shaded relief on the report page: " + error.cause() + " (" +
                                error.path() + "): " + error.detail();
    console.warn(warning);
    page.warnings.push_back(warning);
  }
}

}  // namespace orvek
