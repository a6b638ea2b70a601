// The values of the sample input files (PATH_INPUT.txt and TURN_INPUT.txt
// as the program writes them when they are missing), as the input reader
// holds them: a start near the equator, two turns, the splay on, no wind.
#pragma once

#include "model/track_table.h"

namespace orvek::testing {

inline PathInput samplePathInput() {
  PathInput path;
  path.startLatitude = -0.03008f;
  path.startLongitude = -78.512139f;
  path.trueBearing = 172.69f;
  path.deltaIsa = 12.0f;
  path.windSpeed = 0.0f;
  path.windFromDirection = 90.0f;
  path.splayFlag = 1.0f;
  path.splayDistance = 24305.0f;
  path.altitudeType = 0.0f;
  path.trackPointCount = 6;
  return path;
}

inline TurnInput sampleTurnInput() {
  TurnInput turns;
  turns.turnCount = 2;
  turns.turns[0] = {28200.0f, 51000.0f, -105.0f, 1.1f};
  turns.turns[1] = {300100.0f, 47000.0f, 175.0f, 1.1f};
  turns.turns[2] = {400100.0f, 39250.0f, 30.0f, 1.1f};
  turns.applyDecrementInLevelFlight = 0;
  return turns;
}

}  // namespace orvek::testing
