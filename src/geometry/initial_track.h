// The straight initial track along the start bearing.
#pragma once

#include "model/track_table.h"

namespace orvek {

// Places points 1 to pointCount of the main path, each from the point
// before it along trueBearing; sets LAT, LONG and Thdg.
void buildInitialTrack(TrackTable& table, int pointCount, float startLatitude,
                       float startLongitude, float trueBearing);

}  // namespace orvek
