// Where along a step a place lies: the nearest point of the step's segment
// (the rhumb line from its first point to its second, on the sphere of the
// specified path or on the WGS-84 ellipsoid), as a fraction of the step,
// with the bound of its error.
#pragma once

#include "terrain/corridor_area.h"

namespace orvek::terrain_scan {

// The nearest point is searched until what may be left after the last
// move is under this: each move shrinks the distance left by the earth's
// and the segment's curvature times the place's distance from it (under
// 0.01 within 50 nm of a segment short of 80 degrees of latitude); what is
// left is taken into the position's bound.
inline constexpr double ALONG_TRACK_SEARCH_METRES = 0.001;
// A bound under this is the rounding of the arithmetic (a step along the
// equator leaves its last move at 1e-10 m), and taken as none.
inline constexpr double ALONG_TRACK_ROUNDING_METRES = 1e-6;
// The least radius of curvature of either earth (WGS 84's meridian at the
// equator): the bounds of how fast the search closes in and of how much
// the positions bend across a model's row.
inline constexpr double LEAST_RADIUS_OF_CURVATURE_METRES = 6335439.0;

// A step's segment as the search needs it: its earth, its ends and its
// rhumb line (meridian arcs and isometric latitudes, radians), and the
// flat frame of the first guess.
struct AlongTrackSegment {
  double aMetres = 0.0;        // the earth's equatorial radius
  double e2 = 0.0;             // its eccentricity squared (0: the sphere)
  double fromLatDeg = 0.0;
  double fromLonDeg = 0.0;
  double toLatDeg = 0.0;
  double lengthMetres = 0.0;   // 0 for a step of no length
  double sinAzimuth = 0.0, cosAzimuth = 0.0;  // the rhumb line's constant track
  bool alongParallel = false;  // a step that keeps its latitude
  double fromPhi = 0.0, dPhi = 0.0, fromLambda = 0.0, dLambda = 0.0;
  double fromArcMetres = 0.0, dArcMetres = 0.0;  // meridian arcs
  double fromPsi = 0.0, dPsi = 0.0;              // isometric latitudes
  // The flat frame: metres per degree north and east at the step's first
  // point, and the step in it.
  double northMetresPerDeg = 0.0;
  double eastMetresPerDeg = 0.0;
  double stepNorthMetres = 0.0;
  double stepEastMetres = 0.0;
};

AlongTrackSegment alongTrackSegment(double fromLatDeg, double fromLonDeg, double toLatDeg,
                                    double toLonDeg, CorridorEarth earth);

// A place's position along the step: the fraction of the step's length at
// which its nearest point on the segment's rhumb line lies (continued past
// the step's ends, not clamped), and the most that fraction may be off.
struct AlongTrackPosition {
  double fraction = 0.0;
  double boundFraction = 0.0;
};

// The position of a place (degrees; any longitude of it).  A step of no
// length gives 0.  Where the search does not settle (a place nearer a pole
// than the segment can be followed) the position is the flat frame's, with
// a bound of the whole step.
AlongTrackPosition alongTrackPosition(const AlongTrackSegment& segment, double latDeg,
                                      double lonDeg);

}  // namespace orvek::terrain_scan
