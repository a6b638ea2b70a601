// A small route for the report page tests: five points due east along
// 0.5 N with the splay limits 0.02 degree to each side, and four steps of
// a terrain check over it, one of each verdict and one just clear.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "html/report_input.h"
#include "model/track_table.h"

namespace orvek::testing {

// 0.05 degree of longitude on the equator's nautical miles: 3 nm.
constexpr float ROUTE_STEP_DEG = 0.05f;
constexpr float ROUTE_STEP_FEET = 18228.347f;

// Fills the table for five points 3 nm apart heading 090 along latitude 0.5, with identical rows
// in both the WithDecrement and WithoutDecrement variants. The splay rows get only latitude,
// longitude and an elevation 2000 ft below the path.
inline TrackTable eastboundTable() {
  TrackTable table;
  table.reset();
  const float elevations[] = {12000.0f, 11000.0f, 10000.0f, 10000.0f, 10000.0f};
  for (int p = 1; p <= 5; ++p) {
    // Each point is 0.05 degree east of the last, so point 3 lies at 10.0 + 2 × 0.05 = 10.1.
    const float longitude = 10.0f + static_cast<float>(p - 1) * ROUTE_STEP_DEG;
    for (const int variant : {WithDecrement, WithoutDecrement}) {
      table(variant, LAT, p) = 0.5f;
      table(variant, LONG, p) = longitude;
      // Distance accumulates 18228.347 ft per step, so point 5 is at 4 × 18228.347 = 72913.39 ft.
      // Time rises by one per point.
      table(variant, TRK, p) = static_cast<float>(p - 1) * ROUTE_STEP_FEET;
      table(variant, Elev, p) = elevations[p - 1];
      table(variant, Palt, p) = elevations[p - 1];
      table(variant, Thdg, p) = 90.0f;
      table(variant, Time, p) = static_cast<float>(p - 1);
    }
    // On an eastbound path the left side is north (0.52) and the right side is south (0.48).
    table(LeftSplay, LAT, p) = 0.52f;
    table(RightSplay, LAT, p) = 0.48f;
    for (const int variant : {LeftSplay, RightSplay}) {
      table(variant, LONG, p) = longitude;
      // Splay elevations sit 2000 ft under the path: 12000 at point 1 gives 10000.
      table(variant, Elev, p) = elevations[p - 1] - 2000.0f;
    }
  }
  return table;
}

// Builds step `step` from point `step` to point `step` + 1 on the geometry of eastboundTable.
// `step` must be 1 to 4, because elevations[step] reads the next point's elevation.
inline ReportStep reportStep(int step, ReportStepVerdict verdict, double leastClearanceFeet,
                             bool hasTerrain = true) {
  ReportStep row;
  row.step = step;
  row.fromPoint = step;
  row.toPoint = step + 1;
  row.fromNm = 3.0 * (step - 1);
  row.toNm = 3.0 * step;
  const double elevations[] = {12000.0, 11000.0, 10000.0, 10000.0, 10000.0};
  row.pathFeetFrom = elevations[step - 1];
  row.pathFeetTo = elevations[step];
  row.hasTerrain = hasTerrain;
  // The west edge of the step: step 3 gives 10.0 + 0.05 × 2 = 10.1.
  const double west = 10.0 + 0.05 * (step - 1);
  // Without terrain the highest and least fields keep their default values.
  if (hasTerrain) {
    // Highest terrain is the arrival elevation less the clearance. Step 2 gives 10000 − 1500.04 =
    // 8499.96 ft.
    row.highestTerrainFeet = row.pathFeetTo - leastClearanceFeet;
    row.highestPlace = {0.51, west + 0.02};
    row.leastClearanceFeet = leastClearanceFeet;
    row.leastPlace = {0.495, west + 0.025};
    row.leastNm = row.fromNm + 1.5;
  }
  row.requiredFeet = 2000.0;
  // Margin against the 2000 ft requirement: −499.96 for step 2, 0.06 for step 3, and −2000 for the
  // step with no data.
  row.marginFeet = leastClearanceFeet - 2000.0;
  row.cells = 100 + step;
  // When there is no terrain, every cell of the step counts as a no-data cell.
  row.noDataCells = hasTerrain ? 0 : 100 + step;
  row.verdict = verdict;
  // The splay box of the step, corners in the order NW, NE, SE, SW.
  row.area = {{0.52, west}, {0.52, west + 0.05}, {0.48, west + 0.05}, {0.48, west}};
  return row;
}

// Step 1 CLEAR, step 2 BELOW (1500.04 ft against 2000), step 3 CLEAR by
// 0.06 ft, step 4 NO DATA.
inline ReportTerrain fourStepTerrain() {
  ReportTerrain terrain;
  terrain.modelFiles = {"/models/area.tif"};
  terrain.clearanceFeet = 2000.0;
  // The 7291.3 ft corridor matches the splayDistance that plainReportInput sets.
  terrain.corridor = "7291.3 ft to each side of the path";
  terrain.steps = {reportStep(1, ReportStepVerdict::Clear, 8000.0),
                   reportStep(2, ReportStepVerdict::Below, 1500.04),
                   reportStep(3, ReportStepVerdict::Clear, 2000.06),
                   reportStep(4, ReportStepVerdict::NoData, 0.0, false)};
  // Nine profile samples every 1.5 nm from 0 to 12 nm. Elevation falls 1000 ft per 3 nm and is
  // capped at 10000 after 6 nm, so 4.5 nm gives 10500. The boolean is false only for the last
  // sample, and the last value cycles 3000, 3500, 4000.
  for (int i = 0; i <= 8; ++i) {
    const double nm = 1.5 * i;
    terrain.profile.push_back({nm, 12000.0 - 1000.0 * std::min(nm / 3.0, 2.0), i < 8, 3000.0 + 500.0 * (i % 3)});
  }
  return terrain;
}

// The page input of the route without terrain, relief or WGS-84 path.
inline ReportPageInput plainReportInput(const TrackTable& table) {
  ReportPageInput input;
  input.identity.runName = "East_5";
  input.identity.utcDateTime = "2026-01-02 03:04:05 UTC";
  input.identity.programVersion = "1.04";
  input.identity.inputs = {{"/runs/east/PATH_INPUT.txt", std::string(64, 'a')},
                           {"/runs/east/TURN_INPUT.txt", std::string(64, 'b')}};
  // Only a pointer is kept, so `table` must outlive the returned input.
  input.table = &table;
  // Five, matching the points eastboundTable fills.
  input.pointCount = 5;
  input.path.startLatitude = 0.5f;
  input.path.startLongitude = 10.0f;
  input.path.trueBearing = 90.0f;
  input.path.splayFlag = 1.0f;
  input.path.splayDistance = 7291.3f;
  // The SVG text uses CR LF line ends.
  input.profileSvg = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\r\n"
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" id=\"test-profile\" width=\"10\" "
                     "height=\"10\"><title>profile</title></svg>\r\n";
  input.otherFiles = {{"allTracks.txt", "the input echo and the four paths"},
                      {"OrvekOUT_East_5.kml", "the paths for Google Earth"}};
  return input;
}

}  // namespace orvek::testing
