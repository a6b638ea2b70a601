#include "terrain/corridor_area.h"

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/Rhumb.hpp>

#include <algorithm>
#include <cmath>

#include "model/constants.h"
#include "plane/convex_hull.h"

namespace orvek {

namespace {

constexpr double RIGHT_ANGLE_DEG = 90.0;
constexpr double HALF_TURN_DEG = 180.0;
constexpr double DEGREES_TO_RADIANS = RADIANS_PER_DEGREE;
// Each half-disc is replaced by the half of a regular polygon of this many
// sides that circumscribes it: its corners stand 1/cos(3.75 deg), 0.21 %,
// beyond the width.
constexpr int HALF_DISC_SIDES = 24;
// Every corner stands this much further out again, for what the plane of
// longitude and latitude bends between two corners.
constexpr double CORNER_ALLOWANCE = 1.002;
// The sides of the band are followed until the middle of every stretch
// between two corners lies within this part of the width of the straight
// line between them.
constexpr double SIDE_TOLERANCE = 0.001;
constexpr int MAX_SIDE_HALVINGS = 14;
// corridorStepPieces keeps each piece's sagitta under this part of the
// width, and makes at most so many pieces.
constexpr double PIECE_SAGITTA = 0.005;
constexpr int MAX_PIECES = 64;
// A step shorter than this is a point.
constexpr double NO_LENGTH_METRES = 1e-6;
// The shortest degree of latitude of the two earths: WGS 84's at the
// equator (the sphere's is 111,120 m).
constexpr double SHORTEST_DEGREE_OF_LATITUDE_METRES = 110574.0;

// The rhumb lines and geodesics of one earth.
struct Earth {
  const GeographicLib::Geodesic& geodesic;
  const GeographicLib::Rhumb& rhumb;
};

Earth earthOf(CorridorEarth earth) {
  if (earth == CorridorEarth::Wgs84Ellipsoid) {
    return {GeographicLib::Geodesic::WGS84(), GeographicLib::Rhumb::WGS84()};
  }
  static const GeographicLib::Geodesic sphereGeodesic(SPECIFIED_SPHERE_RADIUS_METRES, 0.0);
  static const GeographicLib::Rhumb sphereRhumb(SPECIFIED_SPHERE_RADIUS_METRES, 0.0);
  return {sphereGeodesic, sphereRhumb};
}

// The end of a geodesic of `metres` at `azimuthDeg` from a place, its
// longitude continued from the start's.
CorridorPlace geodesicEnd(const Earth& earth, CorridorPlace from, double azimuthDeg,
                          double metres) {
  using GeographicLib::Geodesic;
  CorridorPlace to;
  double azimuth = 0.0, length = 0.0, m12 = 0.0, bigM12 = 0.0, bigM21 = 0.0, area = 0.0;
  earth.geodesic.GenDirect(from.latDeg, from.lonDeg, azimuthDeg, false, metres,
                           Geodesic::LATITUDE | Geodesic::LONGITUDE | Geodesic::LONG_UNROLL,
                           to.latDeg, to.lonDeg, azimuth, length, m12, bigM12, bigM21, area);
  return to;
}

// The step's segment: where it starts, its constant azimuth and its length.
struct RhumbSegment {
  CorridorPlace from;
  double azimuthDeg = 0.0;
  double metres = 0.0;

  CorridorPlace at(const Earth& earth, double fraction) const {
    using GeographicLib::Rhumb;
    CorridorPlace place;
    double area = 0.0;
    earth.rhumb.GenDirect(from.latDeg, from.lonDeg, azimuthDeg, fraction * metres,
                          Rhumb::LATITUDE | Rhumb::LONGITUDE | Rhumb::LONG_UNROLL, place.latDeg,
                          place.lonDeg, area);
    return place;
  }
};

RhumbSegment segmentOf(const Earth& earth, CorridorPlace from, CorridorPlace to) {
  RhumbSegment segment;
  segment.from = from;
  earth.rhumb.Inverse(from.latDeg, from.lonDeg, to.latDeg, to.lonDeg, segment.metres,
                      segment.azimuthDeg);
  if (!(segment.metres > NO_LENGTH_METRES)) {
    segment.metres = 0.0;
    segment.azimuthDeg = 0.0;
  }
  return segment;
}

double geodesicMetres(const Earth& earth, CorridorPlace a, CorridorPlace b) {
  double metres = 0.0;
  earth.geodesic.Inverse(a.latDeg, a.lonDeg, b.latDeg, b.lonDeg, metres);
  return metres;
}

// How far the middle of a curve lies from the middle of the straight line
// between its ends in the plane of longitude and latitude.
double bowMetres(const Earth& earth, CorridorPlace start, CorridorPlace middle, CorridorPlace end) {
  const CorridorPlace chordMiddle{(start.latDeg + end.latDeg) / 2.0,
                                  (start.lonDeg + end.lonDeg) / 2.0};
  return geodesicMetres(earth, middle, chordMiddle);
}

// The corners of the band's two sides laid square to the segment at
// fraction t, the left one first.
struct SideCorners {
  double fraction = 0.0;
  CorridorPlace left;
  CorridorPlace right;
};

SideCorners sideCornersAt(const Earth& earth, const RhumbSegment& segment, double fraction,
                          double metres) {
  const CorridorPlace centre = segment.at(earth, fraction);
  return {fraction, geodesicEnd(earth, centre, segment.azimuthDeg - RIGHT_ANGLE_DEG, metres),
          geodesicEnd(earth, centre, segment.azimuthDeg + RIGHT_ANGLE_DEG, metres)};
}

// The side corners from fraction a to fraction b (b not included), the
// stretch halved while its middle lies off the straight line between its
// ends.
void followSides(const Earth& earth, const RhumbSegment& segment, double metres, double tolerance,
                 const SideCorners& a, const SideCorners& b, int halvings,
                 std::vector<SideCorners>& sides) {
  const SideCorners middle = sideCornersAt(earth, segment, (a.fraction + b.fraction) / 2.0, metres);
  const bool straight = bowMetres(earth, a.left, middle.left, b.left) <= tolerance &&
                        bowMetres(earth, a.right, middle.right, b.right) <= tolerance;
  if (straight || halvings >= MAX_SIDE_HALVINGS) {
    sides.push_back(a);
    return;
  }
  followSides(earth, segment, metres, tolerance, a, middle, halvings + 1, sides);
  followSides(earth, segment, metres, tolerance, middle, b, halvings + 1, sides);
}

// The corners of the half-polygon around the half-disc at one end of the
// segment: from azimuth firstDeg on, clockwise over half a turn.
void addHalfDisc(const Earth& earth, CorridorPlace centre, double firstDeg, double metres,
                 double fraction, std::vector<CorridorCorner>& corners) {
  const double sideDeg = HALF_TURN_DEG / HALF_DISC_SIDES;
  const double cornerMetres = metres / std::cos(sideDeg / 2.0 * DEGREES_TO_RADIANS);
  for (int k = 0; k < HALF_DISC_SIDES; ++k) {
    const double azimuth = firstDeg + (k + 0.5) * sideDeg;
    const CorridorPlace corner = geodesicEnd(earth, centre, azimuth, cornerMetres);
    corners.push_back({corner.latDeg, corner.lonDeg, fraction});
  }
}

// The convex hull of the corners, counter-clockwise.
std::vector<CorridorCorner> convexHullOfCorners(const std::vector<CorridorCorner>& corners) {
  return convexHullOf(corners, [](const CorridorCorner& corner) {
    return PlanePoint{corner.lonDeg, corner.latDeg};
  });
}

bool awayFromPoles(const std::vector<CorridorCorner>& corners) {
  return std::all_of(corners.begin(), corners.end(), [](const CorridorCorner& corner) {
    return std::fabs(corner.latDeg) <= CORRIDOR_LATITUDE_LIMIT_DEG;
  });
}

bool finitePlace(CorridorPlace place) {
  return std::isfinite(place.latDeg) && std::isfinite(place.lonDeg);
}

}  // namespace

std::optional<std::vector<CorridorCorner>> corridorStepArea(CorridorPlace from, CorridorPlace to,
                                                            double widthNm, CorridorEarth earth) {
  if (!finitePlace(from) || !finitePlace(to) || !(widthNm > 0.0)) return std::nullopt;
  if (std::fabs(from.latDeg) > CORRIDOR_LATITUDE_LIMIT_DEG ||
      std::fabs(to.latDeg) > CORRIDOR_LATITUDE_LIMIT_DEG) {
    return std::nullopt;
  }
  const Earth on = earthOf(earth);
  const RhumbSegment segment = segmentOf(on, from, to);
  const double widthMetres = widthNm * CORRIDOR_METRES_PER_NM;
  const double sideMetres = widthMetres * CORNER_ALLOWANCE;
  std::vector<SideCorners> sides;
  const SideCorners first = sideCornersAt(on, segment, 0.0, sideMetres);
  const SideCorners last = sideCornersAt(on, segment, 1.0, sideMetres);
  if (segment.metres > 0.0) {
    followSides(on, segment, sideMetres, widthMetres * SIDE_TOLERANCE, first, last, 0, sides);
  }
  sides.push_back(last);
  std::vector<CorridorCorner> corners;
  for (const SideCorners& side : sides) {
    corners.push_back({side.left.latDeg, side.left.lonDeg, side.fraction});
    corners.push_back({side.right.latDeg, side.right.lonDeg, side.fraction});
  }
  addHalfDisc(on, segment.at(on, 0.0), segment.azimuthDeg + RIGHT_ANGLE_DEG, sideMetres, 0.0,
              corners);
  addHalfDisc(on, segment.at(on, 1.0), segment.azimuthDeg - RIGHT_ANGLE_DEG, sideMetres, 1.0,
              corners);
  if (!awayFromPoles(corners)) return std::nullopt;
  return convexHullOfCorners(corners);
}

std::optional<std::vector<CorridorPiece>> corridorStepPieces(CorridorPlace from, CorridorPlace to,
                                                              double widthNm, CorridorEarth earth) {
  if (!finitePlace(from) || !finitePlace(to)) return std::nullopt;
  const Earth on = earthOf(earth);
  const RhumbSegment segment = segmentOf(on, from, to);
  const double limitMetres = widthNm * CORRIDOR_METRES_PER_NM * PIECE_SAGITTA;
  const double sagitta = corridorSagittaMetres(from, to, earth);
  int count = 1;
  if (sagitta > limitMetres) {
    count = std::min(MAX_PIECES, static_cast<int>(std::ceil(std::sqrt(sagitta / limitMetres))));
  }
  std::vector<CorridorPiece> pieces;
  for (int k = 0; k < count; ++k) {
    CorridorPiece piece;
    piece.fromFraction = static_cast<double>(k) / count;
    piece.toFraction = static_cast<double>(k + 1) / count;
    auto polygon = corridorStepArea(segment.at(on, piece.fromFraction),
                                    segment.at(on, piece.toFraction), widthNm, earth);
    if (!polygon) return std::nullopt;
    for (CorridorCorner& corner : *polygon) {
      corner.alongFraction =
          piece.fromFraction + corner.alongFraction * (piece.toFraction - piece.fromFraction);
    }
    piece.polygon = std::move(*polygon);
    pieces.push_back(std::move(piece));
  }
  return pieces;
}

double corridorReachLatitudeDeg(CorridorPlace from, CorridorPlace to, double widthNm) {
  const double sideDeg = HALF_TURN_DEG / HALF_DISC_SIDES;
  const double cornerMetres = widthNm * CORRIDOR_METRES_PER_NM * CORNER_ALLOWANCE /
                              std::cos(sideDeg / 2.0 * DEGREES_TO_RADIANS);
  return std::max(std::fabs(from.latDeg), std::fabs(to.latDeg)) +
         cornerMetres / SHORTEST_DEGREE_OF_LATITUDE_METRES;
}

double corridorSagittaMetres(CorridorPlace from, CorridorPlace to, CorridorEarth earth) {
  const Earth on = earthOf(earth);
  const RhumbSegment segment = segmentOf(on, from, to);
  const CorridorPlace start = segment.at(on, 0.0);
  const CorridorPlace end = segment.at(on, 1.0);
  const CorridorPlace middle = segment.at(on, 0.5);
  const CorridorPlace chordMiddle{(start.latDeg + end.latDeg) / 2.0,
                                  (start.lonDeg + end.lonDeg) / 2.0};
  double metres = 0.0, azimuthDeg = 0.0, azimuthAtMiddle = 0.0;
  on.geodesic.Inverse(chordMiddle.latDeg, chordMiddle.lonDeg, middle.latDeg, middle.lonDeg,
                      metres, azimuthDeg, azimuthAtMiddle);
  return metres * std::fabs(std::sin((azimuthDeg - segment.azimuthDeg) * DEGREES_TO_RADIANS));
}

}  // namespace orvek
