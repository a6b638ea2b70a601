// The straight initial track along the start bearing.
#pragma once

#include "model/track_table.h"

namespace orvek {

// Places points 1 to pointCount of the main path, each from the point
// before it along trueBearing; sets LAT, LONG and Thdg.
void buildInitialTrack(TrackTable& table, int pointCount, float startLatitude,
                       float startLongitude, float trueBearing);

// Point p of the main path goes straight on from point p-1: the position
// step along Thdg(p-1) over TRK(p) - TRK(p-1), and the heading of p-1.
void continueStraightFromPreviousPoint(TrackTable& table, int p);

}  // namespace orvek
