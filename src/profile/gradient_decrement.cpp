#include "profile/gradient_decrement.h"

#include <cmath>
#include <vector>

#include "geometry/position_record.h"
#include "geometry/position_step.h"

namespace orvek {

namespace {

// One stretch of level flight of the planned profile.
struct LevelSegment {
  float altitude;  // feet
  int lastPoint;   // last point of the stretch
};

// Every maximal run of two or more consecutive points at exactly the same
// altitude of the main path, in path order; built before any altitude moves.
// There is no limit on their number.
std::vector<LevelSegment> buildLevelSegments(const TrackTable& table,
                                             int pointCount) {
  std::vector<LevelSegment> segments;
  for (int j = 2; j <= pointCount; ++j) {
    if (table(WithDecrement, Palt, j) != table(WithDecrement, Palt, j - 1)) {
      continue;
    }
    if (j == 2 ||
        table(WithDecrement, Palt, j - 1) != table(WithDecrement, Palt, j - 2)) {
      segments.push_back({table(WithDecrement, Palt, j), j});
    } else {
      segments.back().lastPoint = j;
    }
  }
  return segments;
}

// A planned step of no length: it has neither a gradient nor a slant length,
// so the point simply repeats the altitude and time of the point before.
bool isPlannedStepOfZeroLength(const TrackTable& table, int p) {
  return table(WithoutDecrement, TRK, p) == table(WithoutDecrement, TRK, p - 1);
}

// Feet of altitude per foot of track of the planned step ending at p.
float plannedGradient(const TrackTable& table, int p) {
  return (table(WithoutDecrement, Palt, p) -
          table(WithoutDecrement, Palt, p - 1)) /
         (table(WithoutDecrement, TRK, p) - table(WithoutDecrement, TRK, p - 1));
}

float stepLengthFeet(const TrackTable& table, int p) {
  return table(WithDecrement, TRK, p) - table(WithDecrement, TRK, p - 1);
}

// The turn test: when the heading changes at p, the current turn number
// becomes the highest-numbered turn that started strictly before p.  The
// point counts as turning only when it changes heading inside a turn.
bool isTurningPoint(const TrackTable& table, int p, int turnCount,
                    const std::array<TurnSpec, MAX_TURNS>& turns,
                    int& currentTurn) {
  if (table(WithDecrement, Thdg, p) == table(WithDecrement, Thdg, p - 1)) {
    return false;
  }
  const float trackFeet = table(WithDecrement, TRK, p);
  for (int t = 1; t <= turnCount && t <= MAX_TURNS; ++t) {
    if (trackFeet > turns[t - 1].startDistance) currentTurn = t;
  }
  return currentTurn > 0;
}

// Altitude at p continuing from p-1 along the planned gradient, lowered by
// the decrement of the current turn on a turning point.
float decrementedAltitudeFeet(const TrackTable& table, int p, bool turning,
                              const std::array<TurnSpec, MAX_TURNS>& turns,
                              int currentTurn) {
  float gradient = plannedGradient(table, p);
  if (turning) {
    gradient = gradient - turns[currentTurn - 1].gradientDecrement / 100.0f;
  }
  return table(WithDecrement, Palt, p - 1) + stepLengthFeet(table, p) * gradient;
}

float slantLengthFeet(const TrackTable& table, int variant, int p) {
  const float dTrack = table(variant, TRK, p) - table(variant, TRK, p - 1);
  const float dAltitude = table(variant, Palt, p) - table(variant, Palt, p - 1);
  return std::sqrt(dTrack * dTrack + dAltitude * dAltitude);
}

// Time at p: the planned duration of the step scaled by the ratio of the
// flown slant length to the planned one.
float scaledTimeMinutes(const TrackTable& table, int p) {
  const float plannedMinutes =
      table(WithoutDecrement, Time, p) - table(WithoutDecrement, Time, p - 1);
  const float plannedSlant = slantLengthFeet(table, WithoutDecrement, p);
  const float previousMinutes = table(WithDecrement, Time, p - 1);
  // A planned step so short that its squares vanish in single precision has
  // no slant length to scale by: it keeps its planned duration.
  if (plannedSlant == 0.0f) return previousMinutes + plannedMinutes;
  return previousMinutes +
         slantLengthFeet(table, WithDecrement, p) / plannedSlant * plannedMinutes;
}

// Moves point p along its leg (a straight line, or the arc of the current
// turn) to where the line from p-1 through its altitude reaches floorFeet.
void moveOntoFloor(TrackTable& table, int p, float floorFeet, bool turning,
                   const std::array<TurnSpec, MAX_TURNS>& turns,
                   int currentTurn, PositionRecord* record) {
  const float stepFeet = stepLengthFeet(table, p);
  const float previousAltitude = table(WithDecrement, Palt, p - 1);
  // A step of no length, or one that neither climbs nor descends, never
  // reaches the floor: the point stays where it is.
  if (stepFeet == 0.0f) return;
  const float slope = (table(WithDecrement, Palt, p) - previousAltitude) / stepFeet;
  if (slope == 0.0f) return;
  const float distanceFeet = (floorFeet - previousAltitude) / slope;
  // A slope so slight that the crossing lies beyond any float distance is
  // treated like no slope at all.
  if (!std::isfinite(distanceFeet)) return;

  table(WithDecrement, Palt, p) = floorFeet;
  table(WithDecrement, TRK, p) = table(WithDecrement, TRK, p - 1) + distanceFeet;

  float alongFeet = distanceFeet;
  float crossFeet = 0.0f;
  float arcDeg = 0.0f;
  if (turning) {
    const TurnSpec& turn = turns[currentTurn - 1];
    float angleDeg = distanceFeet / turn.radius * 180.0f / PI_FLOAT;
    // A left turn bends the other way; a move backwards turns the heading back.
    if (turn.headingChange < 0.0f) angleDeg = -angleDeg;
    // A turn of radius 0 is a corner, not an arc: the point moves straight
    // on along the heading of p-1, as it would outside a turn.
    if (std::isfinite(angleDeg)) {
      const ChordOffsets offsets = chordOffsets(angleDeg, turn.radius);
      alongFeet = offsets.along;
      crossFeet = offsets.cross;
      arcDeg = angleDeg;
    }
  }
  const float fromLat = table(WithDecrement, LAT, p - 1);
  const float fromLon = table(WithDecrement, LONG, p - 1);
  const float fromHeading = table(WithDecrement, Thdg, p - 1);
  const ArcPosition moved =
      arcAdvance(fromLat, fromLon, fromHeading, alongFeet, crossFeet, arcDeg);
  recordPositionStep(record, fromLat, fromLon, fromHeading, alongFeet, crossFeet,
                     {moved.lat, moved.lon});
  table(WithDecrement, LAT, p) = moved.lat;
  table(WithDecrement, LONG, p) = moved.lon;
  table(WithDecrement, Thdg, p) = moved.heading;
}

void repeatPreviousAltitudeAndTime(TrackTable& table, int p) {
  table(WithDecrement, Palt, p) = table(WithDecrement, Palt, p - 1);
  table(WithDecrement, Time, p) = table(WithDecrement, Time, p - 1);
}

// The decrement applies at every turning point, level flight included;
// altitudes first, then the times along the new profile.
void decrementEverywhere(TrackTable& table, int pointCount,
                         const std::array<TurnSpec, MAX_TURNS>& turns,
                         int turnCount) {
  int currentTurn = 0;
  for (int p = 2; p <= pointCount; ++p) {
    const bool turning = isTurningPoint(table, p, turnCount, turns, currentTurn);
    if (isPlannedStepOfZeroLength(table, p)) {
      table(WithDecrement, Palt, p) = table(WithDecrement, Palt, p - 1);
      continue;
    }
    table(WithDecrement, Palt, p) =
        decrementedAltitudeFeet(table, p, turning, turns, currentTurn);
  }
  for (int p = 2; p <= pointCount; ++p) {
    if (isPlannedStepOfZeroLength(table, p)) {
      table(WithDecrement, Time, p) = table(WithDecrement, Time, p - 1);
      continue;
    }
    table(WithDecrement, Time, p) = scaledTimeMinutes(table, p);
  }
}

// Level flight keeps its altitude, and a descent steepened by the decrement
// is cut back where it reaches the next level-off altitude.
void decrementProtectingLevels(TrackTable& table, int pointCount,
                               const std::array<TurnSpec, MAX_TURNS>& turns,
                               int turnCount, PositionRecord* record) {
  const std::vector<LevelSegment> segments = buildLevelSegments(table, pointCount);
  int currentTurn = 0;
  std::size_t floorSegment = 0;  // first segment whose last point is at or after p
  for (int p = 2; p <= pointCount; ++p) {
    const bool level =
        table(WithDecrement, Palt, p) == table(WithDecrement, Palt, p - 1) &&
        table(WithDecrement, TRK, p) != table(WithDecrement, TRK, p - 1);
    while (floorSegment < segments.size() &&
           segments[floorSegment].lastPoint < p) {
      ++floorSegment;
    }
    // The ground when there is no level stretch; beyond the last level
    // stretch no floor at all.
    bool hasFloor = true;
    float floorFeet = 0.0f;
    if (floorSegment < segments.size()) {
      floorFeet = segments[floorSegment].altitude;
    } else if (!segments.empty()) {
      hasFloor = false;
    }
    const bool turning = isTurningPoint(table, p, turnCount, turns, currentTurn);

    if (isPlannedStepOfZeroLength(table, p)) {
      repeatPreviousAltitudeAndTime(table, p);
      continue;
    }
    if (!level) {
      table(WithDecrement, Palt, p) =
          decrementedAltitudeFeet(table, p, turning, turns, currentTurn);
    }
    if (hasFloor && table(WithDecrement, Palt, p) < floorFeet) {
      moveOntoFloor(table, p, floorFeet, turning, turns, currentTurn, record);
    }
    table(WithDecrement, Time, p) = scaledTimeMinutes(table, p);
  }
}

}  // namespace

void applyTurningGradientDecrement(TrackTable& table, int pointCount,
                                   const std::array<TurnSpec, MAX_TURNS>& turns,
                                   int turnCount, int applyDecrementInLevelFlight,
                                   PositionRecord* record) {
  if (applyDecrementInLevelFlight == 1) {
    decrementEverywhere(table, pointCount, turns, turnCount);
  } else {
    decrementProtectingLevels(table, pointCount, turns, turnCount, record);
  }
}

}  // namespace orvek
