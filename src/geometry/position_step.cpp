#include "geometry/position_step.h"

#include <algorithm>
#include <cmath>

namespace orvek {

namespace {

constexpr double PI_WIDENED = static_cast<double>(PI_FLOAT);
// One minute of arc in radians, built from the float 1/60.
const double ONE_MINUTE_RAD =
    static_cast<double>(1.0f / 60.0f) * PI_WIDENED / 180.0;
constexpr double FEET_PER_NM_WIDENED = static_cast<double>(FEET_PER_NM);

// One leg of the step: nautical miles north and feet east of `distanceFeet`
// flown along `headingDeg`.
struct LegComponents {
  float northNm;
  float eastFeet;
};

LegComponents legComponents(float headingDeg, float distanceFeet) {
  const double headingRad = radiansFromDegrees(headingDeg);
  const double distance = static_cast<double>(distanceFeet);
  // Each product is rounded to float before it is used, as it is stored.
  const float northFeet = static_cast<float>(distance * std::cos(headingRad));
  const float eastFeet = static_cast<float>(distance * std::sin(headingRad));
  return {northFeet / FEET_PER_NM, eastFeet};
}

// Longitude change in degrees of `eastFeet` along the parallel latDeg.
float longitudeChangeDeg(float eastFeet, float latDeg) {
  // Nothing to convert: exact, and no 0/0 at a pole.
  if (eastFeet == 0.0f) return 0.0f;
  const float minuteFeet = minuteOfLongitude(latDeg);
  // At a pole every longitude is the same point: an east move keeps it
  // rather than making it infinite.
  if (minuteFeet == 0.0f) return 0.0f;
  return (eastFeet / minuteFeet) / 60.0f;
}

}  // namespace

double radiansFromDegrees(float degrees) {
  return (static_cast<double>(degrees) * PI_WIDENED) / 180.0;
}

float minuteOfLongitude(float latDeg) {
  const double latRad = radiansFromDegrees(latDeg);
  const double s = std::sin(latRad);
  const double c = std::cos(latRad);
  // Spherical law of cosines for two points on the same parallel; clamped
  // because rounding can carry it just past 1 near a pole.
  const double cosArc =
      std::clamp(s * s + (c * c) * std::cos(ONE_MINUTE_RAD), -1.0, 1.0);
  return static_cast<float>(std::acos(cosArc) * 180.0 / PI_WIDENED * 60.0 *
                            FEET_PER_NM_WIDENED);
}

GeoPosition positionStep(float latDeg, float lonDeg, float headingDeg,
                         float alongFeet, float crossFeet) {
  const float perpendicularDeg =
      headingDeg > 270.0f ? headingDeg - 270.0f : headingDeg + 90.0f;
  const LegComponents along = legComponents(headingDeg, alongFeet);
  const LegComponents cross = legComponents(perpendicularDeg, crossFeet);

  const float lat1 = latDeg + along.northNm / 60.0f;
  const float lat2 = lat1 + cross.northNm / 60.0f;
  const float lon1 = lonDeg + longitudeChangeDeg(along.eastFeet, lat1);
  const float lon2 = lon1 + longitudeChangeDeg(cross.eastFeet, lat2);
  return {lat2, lon2};
}

ChordOffsets chordOffsets(float deltaDeg, float radiusFeet) {
  // The angle is rounded to float, and the rest is single precision.
  const float deltaRad = static_cast<float>(radiansFromDegrees(deltaDeg));
  const float s = std::sin(deltaRad);
  const float c = std::cos(deltaRad);
  float along = s * radiusFeet;
  float cross = radiusFeet - c * radiusFeet;
  if (deltaDeg < 0.0f) {
    along = -along;
    cross = -cross;
  }
  return {along, cross};
}

ArcPosition arcAdvance(float latDeg, float lonDeg, float headingDeg,
                       float alongFeet, float crossFeet, float deltaDeg) {
  const GeoPosition end =
      positionStep(latDeg, lonDeg, headingDeg, alongFeet, crossFeet);
  return {end.lat, end.lon, headingDeg + deltaDeg};
}

}  // namespace orvek
