// Legs on the WGS-84 ellipsoid, in double precision, through GeographicLib:
// rhumb lines (constant true track) for the moves the route makes, the
// geodesic for measuring how far apart two positions lie.
#pragma once

namespace orvek {

struct Wgs84Position {
  double latDeg;  // north positive
  double lonDeg;  // east positive; not wrapped, so a route keeps running
                  // past the 180th meridian as the specified one does
};

// The end of a rhumb line of `azimuthDeg` and `distanceMetres` (negative:
// backwards) from `from`; its longitude continues from the start's, however
// far east or west the leg runs.
Wgs84Position rhumbDestination(Wgs84Position from, double azimuthDeg, double distanceMetres);

// The shortest rhumb line from one position to another.
struct RhumbCourse {
  double azimuthDeg;      // -180 to 180
  double distanceMetres;  // 0 between equal positions
};

RhumbCourse rhumbCourse(Wgs84Position from, Wgs84Position to);

// The length in metres of the geodesic between two positions.
double geodesicDistanceMetres(Wgs84Position a, Wgs84Position b);

// The position step replayed on the ellipsoid: `alongFeet` on a rhumb line
// of azimuth headingDeg, then `crossFeet` on one of azimuth headingDeg + 90
// (negative: to the left); each leg as long in metres as in feet x 0.3048.
Wgs84Position positionStepOnWgs84(Wgs84Position from, float headingDeg, float alongFeet,
                                  float crossFeet);

// The wind's drift over `elapsedMinutes` from the undrifted position: a
// rhumb leg of azimuth 0 of windSpeed x cos(theta) x minutes / 60 nm, then
// one of azimuth 90 of windSpeed x sin(theta) x minutes / 60 nm, theta the
// direction the wind blows towards (windFromDeg + 180); 1852 m to the nm.
Wgs84Position windDriftOnWgs84(Wgs84Position undrifted, float windSpeedKnots,
                               float windFromDeg, double elapsedMinutes);

}  // namespace orvek
