// The straight initial track along the start bearing.
#pragma once

#include "model/track_table.h"

namespace orvek {

struct PositionRecord;

// Places points 1 to pointCount of the main path, each from the point
// before it along trueBearing; sets LAT, LONG and Thdg.  Each position
// step goes into `record` when one is given.
void buildInitialTrack(TrackTable& table, int pointCount, float startLatitude,
                       float startLongitude, float trueBearing,
                       PositionRecord* record = nullptr);

// Point p of the main path goes straight on from point p-1: the position
// step along Thdg(p-1) over TRK(p) - TRK(p-1), and the heading of p-1; the
// step goes into `record` unless it is null.
void continueStraightFromPreviousPoint(TrackTable& table, int p, PositionRecord* record);

}  // namespace orvek
