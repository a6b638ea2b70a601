// Rhumb lines on the WGS-84 ellipsoid worked by hand, without GeographicLib:
// the meridian arc by numerical integration, the isometric latitude in
// closed form.  Along a rhumb line of azimuth a the meridian arc grows by
// s cos a, and the longitude by tan a times the growth of the isometric
// latitude (by s sin a over the radius of the parallel when the line keeps
// its latitude).
#pragma once

#include <cmath>
#include <numbers>

namespace orvek::hand {

constexpr double A_METRES = 6378137.0;             // equatorial radius
constexpr double FLATTENING = 1.0 / 298.257223563;
constexpr double E2 = FLATTENING * (2.0 - FLATTENING);  // eccentricity squared
inline const double E = std::sqrt(E2);

inline double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }
inline double degrees(double radians) { return radians * 180.0 / std::numbers::pi; }

// Radius of curvature of the meridian at latitude phi (radians).
inline double meridianRadiusMetres(double phi) {
  const double w = 1.0 - E2 * std::sin(phi) * std::sin(phi);
  return A_METRES * (1.0 - E2) / (w * std::sqrt(w));
}

// Radius of the parallel at latitude phi (radians).
inline double parallelRadiusMetres(double phi) {
  return A_METRES * std::cos(phi) / std::sqrt(1.0 - E2 * std::sin(phi) * std::sin(phi));
}

// Length of the meridian from the equator to latitude phi (radians):
// Simpson's rule over 4000 intervals of the meridian radius.
inline double meridianArcMetres(double phi) {
  constexpr int INTERVALS = 4000;
  const double h = phi / INTERVALS;
  double sum = meridianRadiusMetres(0.0) + meridianRadiusMetres(phi);
  for (int i = 1; i < INTERVALS; ++i) {
    sum += (i % 2 == 1 ? 4.0 : 2.0) * meridianRadiusMetres(i * h);
  }
  return sum * h / 3.0;
}

// The latitude (radians) whose meridian arc is `arcMetres`, by Newton's
// method.
inline double latitudeOfMeridianArc(double arcMetres) {
  double phi = arcMetres / A_METRES;
  for (int i = 0; i < 8; ++i) {
    phi -= (meridianArcMetres(phi) - arcMetres) / meridianRadiusMetres(phi);
  }
  return phi;
}

// The isometric latitude of phi (radians).
inline double isometricLatitude(double phi) {
  return std::atanh(std::sin(phi)) - E * std::atanh(E * std::sin(phi));
}

struct Position {
  double latDeg;
  double lonDeg;
};

inline Position rhumbDestination(Position from, double azimuthDeg, double metres) {
  const double phi1 = radians(from.latDeg);
  const double alpha = radians(azimuthDeg);
  const double phi2 = latitudeOfMeridianArc(meridianArcMetres(phi1) + metres * std::cos(alpha));
  double lambda12 = 0.0;
  if (std::fabs(phi2 - phi1) < 1e-12) {
    lambda12 = metres * std::sin(alpha) / parallelRadiusMetres(phi1);
  } else {
    lambda12 = std::tan(alpha) * (isometricLatitude(phi2) - isometricLatitude(phi1));
  }
  return {degrees(phi2), from.lonDeg + degrees(lambda12)};
}

// How far apart two nearby positions are, in metres, measured in the plane
// that touches the ellipsoid between them.
inline double nearbyDistanceMetres(Position a, Position b) {
  const double phi = radians((a.latDeg + b.latDeg) / 2.0);
  const double north = radians(b.latDeg - a.latDeg) * meridianRadiusMetres(phi);
  const double east = radians(b.lonDeg - a.lonDeg) * parallelRadiusMetres(phi);
  return std::hypot(north, east);
}

}  // namespace orvek::hand
