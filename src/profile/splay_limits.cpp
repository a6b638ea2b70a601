#include "profile/splay_limits.h"

#include <cmath>

#include "geometry/position_step.h"

namespace orvek {

namespace {

constexpr float SPLAY_DROP_FEET = 2000.0f;
constexpr float MINUTES_PER_DEGREE = 60.0f;
constexpr float SIDE_ANGLE_DEG = 90.0f;

void copyPoint(TrackTable& table, int toVariant, int toPoint, int fromVariant,
               int fromPoint) {
  for (int q = LAT; q <= Time; ++q) {
    table(toVariant, q, toPoint) = table(fromVariant, q, fromPoint);
  }
}

// Course over ground in degrees from point p-1 to point p of the main path:
// 360 for due north, 90 or -90 for a step that keeps its latitude exactly.
// A step whose course is undefined (no change of position, or one too small
// to measure in single precision) keeps the course of the step before.
float courseOverGroundDeg(const TrackTable& table, int p) {
  const float latPrevious = table(WithDecrement, LAT, p - 1);
  const float lonPerNm =
      positionStep(latPrevious, 0.0f, 90.0f, LONGITUDE_SCALE_FEET_PER_NM, 0.0f).lon;
  const float northFeet =
      (table(WithDecrement, LAT, p) - latPrevious) * FEET_PER_DEGREE_LAT;
  // At a pole no longitude change is a distance east.
  const float eastFeet =
      lonPerNm == 0.0f
          ? 0.0f
          : (table(WithDecrement, LONG, p) - table(WithDecrement, LONG, p - 1)) *
                MINUTES_PER_DEGREE *
                    (LONGITUDE_SCALE_FEET_PER_NM / (lonPerNm * MINUTES_PER_DEGREE));
  const float a =
      std::asin(eastFeet / std::sqrt(northFeet * northFeet + eastFeet * eastFeet));
  if (std::isnan(a)) return table(LeftSplay, Thdg, p - 1);
  float courseRad = a;
  if (northFeet < 0.0f) {
    courseRad = PI_FLOAT - a;
  } else if (northFeet > 0.0f && eastFeet <= 0.0f) {
    courseRad = a + TWO_PI_FLOAT;
  }
  return courseRad * 180.0f / PI_FLOAT;
}

}  // namespace

void buildSplayLimits(float splayDistance, TrackTable& table, int pointCount) {
  for (int p = 1; p <= pointCount; ++p) {
    copyPoint(table, LeftSplay, p, WithDecrement, p);
    copyPoint(table, RightSplay, p, WithDecrement, p);
  }
  if (pointCount < 1) return;
  // The limits start at the initial point itself, only lower.
  table(LeftSplay, Elev, 1) = table(WithDecrement, Elev, 1) - SPLAY_DROP_FEET;
  table(RightSplay, Elev, 1) = table(WithDecrement, Elev, 1) - SPLAY_DROP_FEET;

  for (int p = 2; p <= pointCount; ++p) {
    if (table(WithDecrement, TRK, p) == table(WithDecrement, TRK, p - 1)) {
      // A step of no length repeats the splay points of the step before.
      copyPoint(table, LeftSplay, p, LeftSplay, p - 1);
      copyPoint(table, RightSplay, p, RightSplay, p - 1);
      continue;
    }
    const float courseDeg = courseOverGroundDeg(table, p);
    table(LeftSplay, Thdg, p) = courseDeg;
    table(RightSplay, Thdg, p) = courseDeg;
    const float lat = table(WithDecrement, LAT, p);
    const float lon = table(WithDecrement, LONG, p);
    const GeoPosition left =
        positionStep(lat, lon, courseDeg - SIDE_ANGLE_DEG, splayDistance, 0.0f);
    const GeoPosition right =
        positionStep(lat, lon, courseDeg + SIDE_ANGLE_DEG, splayDistance, 0.0f);
    table(LeftSplay, LAT, p) = left.lat;
    table(LeftSplay, LONG, p) = left.lon;
    table(RightSplay, LAT, p) = right.lat;
    table(RightSplay, LONG, p) = right.lon;
    table(LeftSplay, Elev, p) = table(WithDecrement, Elev, p) - SPLAY_DROP_FEET;
    table(RightSplay, Elev, p) = table(WithDecrement, Elev, p) - SPLAY_DROP_FEET;
  }
}

}  // namespace orvek
