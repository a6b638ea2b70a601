// The report page's terrain part, in the program with the terrain check:
// the check's findings step by step with the obstacles it marks, and the
// shaded relief of the model under the plan view; and the obstacles of the
// profile picture.
#pragma once

#include "chart/profile_chart.h"
#include "html/report_input.h"
#include "terrain/terrain_check.h"
#include "terrain/terrain_model.h"
#include "text/console.h"

namespace orvek {

// Whether the report page and the profile picture name the datum the
// model's heights were taken in: when the run changed how the check takes
// them or what it covers (--corridor, --terrain-error, --terrain-datum, as
// `declared` and the result say) or the model's heights were converted
// from the ellipsoid.  A run without any of these shows them as before;
// the check's text table names the datum on every run.
bool namesHeightDatum(const TerrainCheckResult& result, const TerrainModel& model,
                      HeightDatumDeclaration declared);

// The check's steps, profile, requirement, corridor and model (with the
// datum of its heights as namesHeightDatum says, and the model error), its
// files among the run's files, and the model's warnings among the run's.
// wgs84Corridor: the check's corridor was laid about the route on the
// WGS-84 ellipsoid.  With --obstacles also the obstacle files, the
// obstacle error, each step's decisive obstacle and the obstacles marked
// (markedObstacles); the model is null for a check of obstacles only.
void addTerrainCheckToReport(ReportPageInput& page, const TerrainCheckResult& result,
                             bool wgs84Corridor, const TerrainModel* model,
                             float splayDistanceFeet, HeightDatumDeclaration declared);
void addTerrainCheckToReport(ReportPageInput& page, const TerrainCheckResult& result,
                             bool wgs84Corridor, const TerrainModel& model,
                             float splayDistanceFeet, HeightDatumDeclaration declared);

// The profile picture's part of the check beyond the terrain: whether the
// terrain was checked, and with --obstacles the obstacles marked
// (markedStepObstacles: a bar for each step an obstacle is marked on, at
// its track distance there) and the files with the count read from each.
void addObstaclesToChart(ChartTerrain& chart, const TerrainCheckResult& result);

// The shaded relief of the model under the map of the plan view.  A relief
// that cannot be drawn leaves the map without it, with a warning on the
// console and on the page; a map beyond the earth's range gets none (the
// page's writer warns of it).
void addReliefToReport(ReportPageInput& page, const TerrainModel& model, Console& console);

}  // namespace orvek
