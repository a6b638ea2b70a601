// A route computed as the run driver computes it, with the record of how
// its positions were made kept, for the tests of the WGS-84 route.
#pragma once

#include <vector>

#include "geometry/heading_normalisation.h"
#include "geometry/initial_track.h"
#include "geometry/position_record.h"
#include "geometry/turn_construction.h"
#include "model/track_table.h"
#include "profile/altitude_type.h"
#include "profile/gradient_decrement.h"
#include "profile/splay_limits.h"
#include "profile/wind_drift.h"
#include "sample_inputs.h"

namespace orvek::test {

struct TrackRow {
  float trkFeet;
  float altitudeFeet;
  float timeMinutes;
};

struct RecordedRoute {
  PathInput path;
  TurnInput turns;
  TrackTable table;
  int pointCount = 0;
  PositionRecord record;
};

// The track rows of the sample input file.
inline const std::vector<TrackRow> SAMPLE_ROWS = {
    {0.0f, 29000.0f, 0.0f},      {25951.0f, 29000.0f, 0.6f},  {119377.0f, 17000.0f, 3.4f},
    {321798.0f, 17000.0f, 10.0f}, {368510.0f, 10000.0f, 11.5f}, {617643.0f, 10000.0f, 19.6f}};

using testing::samplePathInput;
using testing::sampleTurnInput;

// Fills `route` from its path, turns and the rows: the initial track, the
// turns, the headings normalised and the copy taken, the decrement, the
// altitudes, the wind and the splay, all recorded.
inline void computeRecordedRoute(RecordedRoute& route, const std::vector<TrackRow>& rows) {
  PositionRecord* const record = &route.record;
  TrackTable& table = route.table;
  const PathInput& path = route.path;
  table.reset();
  route.pointCount = static_cast<int>(rows.size());
  for (int p = 1; p <= route.pointCount; ++p) {
    table(WithDecrement, TRK, p) = rows[p - 1].trkFeet;
    table(WithDecrement, Palt, p) = rows[p - 1].altitudeFeet;
    table(WithDecrement, Time, p) = rows[p - 1].timeMinutes;
  }
  buildInitialTrack(table, route.pointCount, path.startLatitude, path.startLongitude,
                    path.trueBearing, record);
  for (int k = 1; k <= route.turns.turnCount; ++k) {
    constructTurn(table, route.pointCount, route.turns.turns[k - 1], TURN_HEADING_STEP, nullptr,
                  record);
  }
  normaliseHeadings(table, route.pointCount);
  table.copyMainPathToWithoutDecrement(route.pointCount);
  applyTurningGradientDecrement(table, route.pointCount, route.turns.turns,
                                route.turns.turnCount, route.turns.applyDecrementInLevelFlight,
                                record);
  applyAltitudeType(path.altitudeType, path.deltaIsa, route.pointCount, table);
  applyWindDrift(path.windSpeed, path.windFromDirection, route.pointCount, table, record);
  if (path.splayFlag == 1.0f) buildSplayLimits(path.splayDistance, table, route.pointCount);
}

}  // namespace orvek::test
