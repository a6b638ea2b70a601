#pragma once

#include "model/track_table.h"

namespace orvek {

// Drifts variants 2 and 4 by a constant wind from the initial point on.
void applyWindDrift(float windSpeed, float windFromDirection, int pointCount,
                    TrackTable& table);

}  // namespace orvek
