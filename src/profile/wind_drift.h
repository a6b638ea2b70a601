#pragma once

#include "model/track_table.h"

namespace orvek {

struct PositionRecord;

// Drifts variants 2 and 4 by a constant wind from the initial point on; the
// main path as it stood before goes into `record` when one is given.
void applyWindDrift(float windSpeed, float windFromDirection, int pointCount,
                    TrackTable& table, PositionRecord* record = nullptr);

}  // namespace orvek
