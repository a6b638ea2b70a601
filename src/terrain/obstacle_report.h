// OrvekOBSTACLES_<run name>.csv: every obstacle in the route's areas, one
// row per step it belongs to.  Tops and requirements are printed rounded
// up, clearances and margins (taken unrounded) rounded down, path
// altitudes to the nearest decimal, so that an obstacle below its
// requirement never shows a clearance at or above it.
#pragma once

#include <string>
#include <vector>

#include "obstacles/obstacle_index.h"
#include "terrain/obstacle_step.h"
#include "text/line_sink.h"

namespace orvek {

// "OrvekOBSTACLES_" + the run name without trailing blanks + ".csv".
std::string obstacleCsvFileName(const std::string& runName);

// The header line
// step,name,lat,lon,top_ft,path_ft,clearance_ft,required_ft,margin_ft,verdict
// and the rows: steps[i] is step i + 1, its obstacles in their order
// (along the step, then by name).  Names are written with their control
// characters escaped, fields quoted as RFC 4180 asks.
void writeObstacleCsv(LineSink& out, const std::vector<ObstacleStepResult>& steps,
                      const std::vector<Obstacle>& obstacles);

}  // namespace orvek
