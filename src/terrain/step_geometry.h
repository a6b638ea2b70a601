// The geometry of one step of the terrain check: its flat frame along the
// track, the corners of its area and the path altitude along it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "model/constants.h"
#include "model/longitude_wrap.h"
#include "terrain/corridor_area.h"
#include "terrain/terrain_check.h"

namespace orvek::terrain_scan {

inline constexpr double DEGREES_TO_RADIANS = RADIANS_PER_DEGREE;

// The flat frame of a step in which cells are placed along the track: feet
// north (dLat x 364566.9) and east (dLon x 364566.9 x cos of the latitude of
// point N) of point N of the main path.
struct AlongTrackFrame {
  double originLatitudeDeg = 0.0;
  double originLongitudeDeg = 0.0;
  double northFeetPerDeg = 0.0;
  double eastFeetPerDeg = 0.0;
  double stepNorthFeet = 0.0;
  double stepEastFeet = 0.0;
  double stepSquareFeet = 0.0;  // squared length of the step
};

inline AlongTrackFrame alongTrackFrame(double fromLatDeg, double fromLonDeg, double toLatDeg,
                                       double toLonDeg) {
  AlongTrackFrame frame;
  frame.originLatitudeDeg = fromLatDeg;
  frame.originLongitudeDeg = fromLonDeg;
  frame.northFeetPerDeg = static_cast<double>(FEET_PER_DEGREE_LAT);
  frame.eastFeetPerDeg = frame.northFeetPerDeg * std::cos(fromLatDeg * DEGREES_TO_RADIANS);
  frame.stepNorthFeet = (toLatDeg - fromLatDeg) * frame.northFeetPerDeg;
  frame.stepEastFeet = wrappedLongitudeDeg(toLonDeg - fromLonDeg) * frame.eastFeetPerDeg;
  frame.stepSquareFeet =
      frame.stepNorthFeet * frame.stepNorthFeet + frame.stepEastFeet * frame.stepEastFeet;
  return frame;
}

// The projection of a place onto the step, as a fraction of the step (not
// yet clamped); 0 for a step of no length.
inline double alongTrackFraction(const AlongTrackFrame& frame, double latDeg, double lonDeg) {
  if (frame.stepSquareFeet == 0.0) return 0.0;
  const double north = (latDeg - frame.originLatitudeDeg) * frame.northFeetPerDeg;
  const double east = wrappedLongitudeDeg(lonDeg - frame.originLongitudeDeg) * frame.eastFeetPerDeg;
  return (north * frame.stepNorthFeet + east * frame.stepEastFeet) / frame.stepSquareFeet;
}

inline double clampedFraction(double fraction) { return std::min(std::max(fraction, 0.0), 1.0); }

// The true altitude of the path at a clamped fraction of the step.
inline double pathAltitudeFeet(double fromFeet, double toFeet, double fraction) {
  return fromFeet + fraction * (toFeet - fromFeet);
}

// The lowest true altitude of the path over the positions from fraction -
// bound to fraction + bound, each clamped to the step's ends.
inline double lowestPathAltitudeFeet(double fromFeet, double toFeet, double fraction,
                                     double boundFraction) {
  return std::min(pathAltitudeFeet(fromFeet, toFeet, clampedFraction(fraction - boundFraction)),
                  pathAltitudeFeet(fromFeet, toFeet, clampedFraction(fraction + boundFraction)));
}

inline std::int64_t floorDivide(std::int64_t a, std::int64_t b) {
  std::int64_t quotient = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --quotient;
  return quotient;
}

// One corner of a step's area: a place and the route point (0 the step's
// first, 1 its second) whose path altitude is over it.
struct StepCorner {
  double latDeg = 0.0;
  double lonDeg = 0.0;
  int point = 0;
};

// The corners of a step's area: the left splay limit at both points, then
// the right one at both, or the main path's two points when the splay is
// off.
std::vector<StepCorner> areaCorners(const TerrainRoutePoint& from, const TerrainRoutePoint& to,
                                    bool splayOn);

// The area as drawn: the convex hull of its corners at the clearance plane
// over each, longitudes in [-180, 180).
std::vector<AreaCorner> areaOutline(const std::vector<StepCorner>& corners, double fromFeet,
                                    double toFeet, double requiredFeet);

// A corridor area as drawn: the convex hull of the corners of its pieces,
// each at the clearance plane over the point of the main path it was laid
// from, longitudes in [-180, 180).
std::vector<AreaCorner> corridorOutline(const std::vector<CorridorPiece>& pieces, double fromFeet,
                                        double toFeet, double requiredFeet);

// Where over a cell the path is lowest: at the corner furthest along a
// descending step, the nearest on a climbing one; on a level step
// anywhere (the cell's centre is taken).
enum class LowestCorner { Furthest, Nearest, Centre };

inline LowestCorner lowestCornerOf(double fromFeet, double toFeet) {
  if (toFeet < fromFeet) return LowestCorner::Furthest;
  if (toFeet > fromFeet) return LowestCorner::Nearest;
  return LowestCorner::Centre;
}

}  // namespace orvek::terrain_scan
