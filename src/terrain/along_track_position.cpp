#include "terrain/along_track_position.h"

#include <cmath>

#include "model/constants.h"
#include "model/longitude_wrap.h"

namespace orvek::terrain_scan {

namespace {

// A step shorter than this is a point.
constexpr double NO_LENGTH_METRES = 1e-6;
// A step whose latitudes differ by less than this (about 0.6 m) is taken
// along its parallel.
constexpr double PARALLEL_RADIANS = 1e-7;
constexpr int MAX_SEARCH_MOVES = 24;

// The third flattening n of an earth of eccentricity squared e2.
double thirdFlattening(double e2) {
  const double root = std::sqrt(1.0 - e2);
  return (1.0 - root) / (1.0 + root);
}

// The meridian arc from the equator to latitude phi: the rectifying radius
// times the rectifying latitude, by their series in n to n^4 (Helmert's),
// well under a millimetre off on WGS 84; exact on the sphere.
double meridianArcMetres(const AlongTrackSegment& s, double phi) {
  const double n = thirdFlattening(s.e2);
  const double n2 = n * n, n3 = n2 * n, n4 = n2 * n2;
  const double radius = s.aMetres / (1.0 + n) * (1.0 + n2 / 4.0 + n4 / 64.0);
  const double mu = phi - (1.5 * n - 9.0 / 16.0 * n3) * std::sin(2.0 * phi) +
                    (15.0 / 16.0 * n2 - 15.0 / 32.0 * n4) * std::sin(4.0 * phi) -
                    35.0 / 48.0 * n3 * std::sin(6.0 * phi) + 315.0 / 512.0 * n4 * std::sin(8.0 * phi);
  return radius * mu;
}

// The latitude of a meridian arc: the inverse series (the footpoint
// latitude), its sines of multiples of 2 mu from one sine and cosine.
double latitudeOfArc(const AlongTrackSegment& s, double arcMetres) {
  if (s.e2 == 0.0) return arcMetres / s.aMetres;
  const double n = thirdFlattening(s.e2);
  const double n2 = n * n, n3 = n2 * n, n4 = n2 * n2;
  const double radius = s.aMetres / (1.0 + n) * (1.0 + n2 / 4.0 + n4 / 64.0);
  const double mu = arcMetres / radius;
  const double s2 = std::sin(2.0 * mu), c2 = std::cos(2.0 * mu);
  const double s4 = 2.0 * s2 * c2, c4 = 1.0 - 2.0 * s2 * s2;
  const double s6 = s4 * c2 + c4 * s2, s8 = 2.0 * s4 * c4;
  return mu + (1.5 * n - 27.0 / 32.0 * n3) * s2 + (21.0 / 16.0 * n2 - 55.0 / 32.0 * n4) * s4 +
         151.0 / 96.0 * n3 * s6 + 1097.0 / 512.0 * n4 * s8;
}

double isometricLatitude(const AlongTrackSegment& s, double phi) {
  const double sine = std::sin(phi);
  if (s.e2 == 0.0) return std::atanh(sine);
  const double e = std::sqrt(s.e2);
  return std::atanh(sine) - e * std::atanh(e * sine);
}

double primeVerticalMetres(const AlongTrackSegment& s, double phi) {
  const double sine = std::sin(phi);
  return s.aMetres / std::sqrt(1.0 - s.e2 * sine * sine);
}

struct Vector {
  double x = 0.0, y = 0.0, z = 0.0;
};

double dot(const Vector& a, const Vector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// A place in earth-centred coordinates, metres.
Vector earthCentred(const AlongTrackSegment& s, double phi, double lambda) {
  const double n = primeVerticalMetres(s, phi);
  return {n * std::cos(phi) * std::cos(lambda), n * std::cos(phi) * std::sin(lambda),
          n * (1.0 - s.e2) * std::sin(phi)};
}

// The point of the rhumb line at fraction u of the step (continued past
// its ends), radians.
void rhumbPointAt(const AlongTrackSegment& s, double u, double& phi, double& lambda) {
  if (s.alongParallel) {
    phi = s.fromPhi + u * s.dPhi;
    lambda = s.fromLambda + u * s.dLambda;
    return;
  }
  phi = latitudeOfArc(s, s.fromArcMetres + u * s.dArcMetres);
  lambda = s.fromLambda + s.dLambda * (isometricLatitude(s, phi) - s.fromPsi) / s.dPsi;
}

// The first guess: the place's projection onto the step in the flat frame
// at the step's first point, as a fraction of the step.
double flatGuess(const AlongTrackSegment& s, double latDeg, double lonDeg) {
  const double north = (latDeg - s.fromLatDeg) * s.northMetresPerDeg;
  const double east = wrappedLongitudeDeg(lonDeg - s.fromLonDeg) * s.eastMetresPerDeg;
  const double square = s.stepNorthMetres * s.stepNorthMetres + s.stepEastMetres * s.stepEastMetres;
  if (!(square > 0.0)) return 0.0;
  return (north * s.stepNorthMetres + east * s.stepEastMetres) / square;
}

}  // namespace

AlongTrackSegment alongTrackSegment(double fromLatDeg, double fromLonDeg, double toLatDeg,
                                    double toLonDeg, CorridorEarth earth) {
  AlongTrackSegment s;
  if (earth == CorridorEarth::Wgs84Ellipsoid) {
    s.aMetres = WGS84_SEMI_MAJOR_AXIS_METRES;
    s.e2 = WGS84_FLATTENING * (2.0 - WGS84_FLATTENING);
  } else {
    s.aMetres = SPECIFIED_SPHERE_RADIUS_METRES;
  }
  s.fromLatDeg = fromLatDeg;
  s.fromLonDeg = fromLonDeg;
  s.toLatDeg = toLatDeg;
  s.fromPhi = fromLatDeg * RADIANS_PER_DEGREE;
  s.dPhi = (toLatDeg - fromLatDeg) * RADIANS_PER_DEGREE;
  s.fromLambda = fromLonDeg * RADIANS_PER_DEGREE;
  s.dLambda = wrappedLongitudeDeg(toLonDeg - fromLonDeg) * RADIANS_PER_DEGREE;
  // Along a rhumb line the distance grows with the meridian arc over the
  // cosine of the track, and the longitude with the isometric latitude:
  // the length is the Mercator length times the arc's growth over the
  // isometric latitude's (the parallel's radius along a parallel).
  s.alongParallel = std::fabs(s.dPhi) < PARALLEL_RADIANS;
  double arcPerPsi = 0.0;
  if (s.alongParallel) {
    const double middle = s.fromPhi + s.dPhi / 2.0;
    arcPerPsi = primeVerticalMetres(s, middle) * std::cos(middle);
    s.dPsi = s.dPhi / std::cos(middle);
  } else {
    s.fromArcMetres = meridianArcMetres(s, s.fromPhi);
    s.dArcMetres = meridianArcMetres(s, s.fromPhi + s.dPhi) - s.fromArcMetres;
    s.fromPsi = isometricLatitude(s, s.fromPhi);
    s.dPsi = isometricLatitude(s, s.fromPhi + s.dPhi) - s.fromPsi;
    arcPerPsi = s.dArcMetres / s.dPsi;
  }
  const double mercatorLength = std::hypot(s.dPsi, s.dLambda);
  s.lengthMetres = mercatorLength * arcPerPsi;
  if (!(s.lengthMetres > NO_LENGTH_METRES)) {
    s.lengthMetres = 0.0;
    return s;
  }
  s.sinAzimuth = s.dLambda / mercatorLength;
  s.cosAzimuth = s.dPsi / mercatorLength;
  const double sine = std::sin(s.fromPhi);
  const double w = std::sqrt(1.0 - s.e2 * sine * sine);
  s.northMetresPerDeg = s.aMetres * (1.0 - s.e2) / (w * w * w) * RADIANS_PER_DEGREE;
  s.eastMetresPerDeg = s.aMetres / w * std::cos(s.fromPhi) * RADIANS_PER_DEGREE;
  s.stepNorthMetres = (toLatDeg - fromLatDeg) * s.northMetresPerDeg;
  s.stepEastMetres = wrappedLongitudeDeg(toLonDeg - fromLonDeg) * s.eastMetresPerDeg;
  return s;
}

// The nearest point Q of the rhumb line is where the shortest line to the
// place leaves the rhumb line square to it: where the place lies in the
// plane through Q square to the track (the normal section, which on the
// sphere is the great circle and on the ellipsoid leaves the geodesic's
// azimuth by about e^2/12 (d/R)^2, under 1e-9 radians within 5 nm).  Each
// move goes along the line by the part of the chord from Q to the place
// that lies along the track there.
AlongTrackPosition alongTrackPosition(const AlongTrackSegment& s, double latDeg, double lonDeg) {
  if (!(s.lengthMetres > 0.0)) return {0.0, 0.0};
  const Vector place = earthCentred(s, latDeg * RADIANS_PER_DEGREE, lonDeg * RADIANS_PER_DEGREE);
  const double guess = flatGuess(s, latDeg, lonDeg);
  double u = guess;
  for (int move = 0; move < MAX_SEARCH_MOVES; ++move) {
    double phi = 0.0, lambda = 0.0;
    rhumbPointAt(s, u, phi, lambda);
    const double sinPhi = std::sin(phi), cosPhi = std::cos(phi);
    const double sinLambda = std::sin(lambda), cosLambda = std::cos(lambda);
    const double n = s.aMetres / std::sqrt(1.0 - s.e2 * sinPhi * sinPhi);
    const Vector chord{place.x - n * cosPhi * cosLambda, place.y - n * cosPhi * sinLambda,
                       place.z - n * (1.0 - s.e2) * sinPhi};
    const Vector track{-s.cosAzimuth * sinPhi * cosLambda - s.sinAzimuth * sinLambda,
                       -s.cosAzimuth * sinPhi * sinLambda + s.sinAzimuth * cosLambda,
                       s.cosAzimuth * cosPhi};
    const double along = dot(chord, track);
    if (!std::isfinite(along)) break;
    // A move within the arithmetic's rounding is none: a place the guess
    // found exactly (square to a step along a parallel) keeps it.
    if (std::fabs(along) < ALONG_TRACK_ROUNDING_METRES) return {u, 0.0};
    u += along / s.lengthMetres;
    // Each move leaves at most c times itself to go, c the place's
    // distance times the curvatures of the earth and of the line (1 and
    // tan |latitude| over the least radius): what is left after this move
    // is under c / (1 - c) of it.
    const double d2 = dot(chord, chord);
    const double d = std::sqrt(d2);
    const double c = d * (1.0 + std::fabs(sinPhi / cosPhi)) / LEAST_RADIUS_OF_CURVATURE_METRES;
    const double left = c < 0.5 ? std::fabs(along) * c / (1.0 - c) : std::fabs(along);
    if (left < ALONG_TRACK_SEARCH_METRES) {
      // The normal section's own departure from the geodesic, taken into
      // the bound: e^2/12 (d/a)^2 radians of azimuth over the distance d.
      const double section = s.e2 / 12.0 * d2 / (s.aMetres * s.aMetres) * d;
      return {u, (left + section) / s.lengthMetres};
    }
  }
  return {guess, 1.0};
}

}  // namespace orvek::terrain_scan
