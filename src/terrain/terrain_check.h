// The terrain check: for every step of the projected path, the terrain under
// the step's area against the path altitude less the required clearance.
#pragma once

#include <cstdint>
#include <vector>

#include "model/track_table.h"
#include "terrain/terrain_model.h"

namespace orvek {

enum class TerrainVerdict { Clear, Below, NoData };

// "CLEAR", "BELOW" or "NO DATA".
const char* verdictText(TerrainVerdict verdict);

// A place on the earth, WGS 84 degrees, longitude in [-180, 180).
struct GeoPlace {
  double latitudeDeg = 0.0;
  double longitudeDeg = 0.0;
};

// A corner of a step's area, with the altitude of the clearance plane over
// it: the path's true altitude at the corner's point less the clearance.
struct AreaCorner {
  double latitudeDeg = 0.0;
  double longitudeDeg = 0.0;
  double clearancePlaneFeet = 0.0;
};

// The outcome of one step, from point N to point N+1.
struct TerrainStepResult {
  int step = 0;
  int fromPoint = 0;
  int toPoint = 0;
  double fromNm = 0.0;  // TRK of the main path / 6076.1157
  double toNm = 0.0;
  double pathFeetFrom = 0.0;  // Elev of the main path at the two points
  double pathFeetTo = 0.0;
  std::int64_t cells = 0;        // cells whose square touches the area
  std::int64_t noDataCells = 0;  // of those: nodata, or outside the model
  bool hasTerrain = false;       // some cell held a height
  // The highest terrain and the least clearance with the centres of their
  // cells (of equal cells the first in the model's order of rows and
  // columns); valid with hasTerrain.
  double highestTerrainFeet = 0.0;
  GeoPlace highestPlace;
  double leastClearanceFeet = 0.0;
  GeoPlace leastPlace;
  // Where along the step the cell of least clearance lies, and the path
  // altitude over it (what the profile picture marks).
  double leastNm = 0.0;
  double leastPathFeet = 0.0;
  double marginFeet = 0.0;  // least clearance - required clearance
  TerrainVerdict verdict = TerrainVerdict::NoData;
  // The area as drawn: the convex hull of its corners, in order around it
  // (one or two corners when it has no area).
  std::vector<AreaCorner> area;
};

// One station of the terrain profile along the route, about one cell long.
struct ProfileStation {
  int step = 0;
  double distanceNm = 0.0;  // along track, at the middle of the station
  double pathFeet = 0.0;    // path altitude there
  bool hasTerrain = false;
  double highestTerrainFeet = 0.0;  // across the area; valid with hasTerrain
  bool noData = false;  // some cell of the station is nodata or outside the model
};

struct TerrainCheckResult {
  float clearanceFeet = 2000.0f;
  bool splayOn = false;
  std::vector<TerrainStepResult> steps;
  std::vector<ProfileStation> profile;
  int clearSteps = 0;
  int belowSteps = 0;
  int noDataSteps = 0;
  // Index into steps of the least clearance of the route; -1 when no step
  // met any terrain.
  int leastStepIndex = -1;
  std::int64_t cellsChecked = 0;
};

// Checks steps 1 to pointCount - 1.  The area of step N is the convex hull
// of the left splay limit at N and N+1 and the right one at N+1 and N when
// the splay is on, the main path from N to N+1 when it is off.  Every model
// cell whose square touches the area is checked against the true altitude
// of the main path interpolated by the cell centre's along-track fraction.
// Throws FileError when the model cannot be read.
TerrainCheckResult checkTerrain(const TrackTable& table, int pointCount, bool splayOn,
                                float clearanceFeet, TerrainModel& model);

}  // namespace orvek
