#pragma once

#include "model/track_table.h"

namespace orvek {

// Builds the left and right splay limits (variants 1 and 3) beside the main
// path, square to the course over ground and 2000 ft below it.
void buildSplayLimits(float splayDistance, TrackTable& table, int pointCount);

}  // namespace orvek
