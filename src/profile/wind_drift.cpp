#include "profile/wind_drift.h"

#include <cmath>

#include "geometry/position_record.h"
#include "geometry/position_step.h"

namespace orvek {

namespace {

constexpr float MINUTES_PER_HOUR = 60.0f;

// Direction towards which the wind blows, in radians.
float windTowardsRadians(float windFromDirectionDeg) {
  const float towardsDeg = windFromDirectionDeg + 180.0f;
  // Widened for the conversion, then rounded to float for the float sine.
  return static_cast<float>(static_cast<double>(towardsDeg) *
                            static_cast<double>(PI_FLOAT) / 180.0);
}

// Degrees of longitude spanned by one nautical mile along the parallel.  At
// a pole no distance east spans a definite longitude; the wind then carries
// the point no longitude at all rather than an infinite one.
float longitudeDegPerNm(float latDeg) {
  const float lonDeg =
      positionStep(latDeg, 0.0f, 90.0f, LONGITUDE_SCALE_FEET_PER_NM, 0.0f).lon;
  return std::isfinite(lonDeg) ? lonDeg : 0.0f;
}

// One pass over a variant: each point moves by the whole drift from the
// initial point, each step's share taken at the previous point's latitude.
void driftVariant(float windSpeedKnots, float windFromDirectionDeg,
                  int pointCount, int variant, TrackTable& table) {
  float northDeg = 0.0f;
  float eastDeg = 0.0f;
  for (int p = 2; p <= pointCount; ++p) {
    const float towardsRad = windTowardsRadians(windFromDirectionDeg);
    const float sinTowards = std::sin(towardsRad);
    const float cosTowards = std::cos(towardsRad);
    const float lonPerNm = longitudeDegPerNm(table(variant, LAT, p - 1));
    const float northDegPerMinute =
        windSpeedKnots * cosTowards * DEGREES_PER_NM / MINUTES_PER_HOUR;
    const float eastDegPerMinute =
        windSpeedKnots * sinTowards * lonPerNm / MINUTES_PER_HOUR;
    const float stepMinutes = table(variant, Time, p) - table(variant, Time, p - 1);
    northDeg += northDegPerMinute * stepMinutes;
    eastDeg += eastDegPerMinute * stepMinutes;
    table(variant, LAT, p) += northDeg;
    table(variant, LONG, p) += eastDeg;
  }
}

}  // namespace

void applyWindDrift(float windSpeed, float windFromDirection, int pointCount,
                    TrackTable& table, PositionRecord* record) {
  recordUndriftedMainPath(record, table, pointCount);
  driftVariant(windSpeed, windFromDirection, pointCount, WithDecrement, table);
  driftVariant(windSpeed, windFromDirection, pointCount, WithoutDecrement, table);
}

}  // namespace orvek
