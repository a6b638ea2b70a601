#pragma once

#include <array>

#include "model/track_table.h"

namespace orvek {

struct PositionRecord;

// Lowers the profile of the main path inside the turns and recomputes its
// times; variant 4 is the planned reference and is only read.  The floor
// test's moves go into `record` when one is given.
void applyTurningGradientDecrement(TrackTable& table, int pointCount,
                                   const std::array<TurnSpec, MAX_TURNS>& turns,
                                   int turnCount, int applyDecrementInLevelFlight,
                                   PositionRecord* record = nullptr);

}  // namespace orvek
