// The position step on a spherical earth on which one minute of great-circle
// arc is one nautical mile, and the two arc pieces built on it.  This is the
// only place where distances in feet become latitudes and longitudes.
#pragma once

#include "model/constants.h"

namespace orvek {

struct GeoPosition {
  float lat;  // degrees, north positive
  float lon;  // degrees, east positive
};

struct ChordOffsets {
  float along;  // feet along the heading at the start of the arc
  float cross;  // feet to the right of that heading
};

struct ArcPosition {
  float lat;
  float lon;
  float heading;  // degrees
};

// Degrees to radians in double precision: (x * pi) / 180 with the float pi.
double radiansFromDegrees(float degrees);

// Length in feet of one minute of longitude along the parallel latDeg.
float minuteOfLongitude(float latDeg);

// Moves `alongFeet` along `headingDeg`, then `crossFeet` square to the right
// of it (negative: to the left); each leg takes its longitude scale at the
// latitude reached at its end.
GeoPosition positionStep(float latDeg, float lonDeg, float headingDeg,
                         float alongFeet, float crossFeet);

// Offsets of the end of an arc of `deltaDeg` (positive turning right) and
// `radiusFeet` from its start, relative to the heading at the start.
ChordOffsets chordOffsets(float deltaDeg, float radiusFeet);

// The position step with the given offsets, and the heading plus deltaDeg.
ArcPosition arcAdvance(float latDeg, float lonDeg, float headingDeg,
                       float alongFeet, float crossFeet, float deltaDeg);

}  // namespace orvek
