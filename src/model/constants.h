// The constants of the earth model and of the unit conversions, each held as
// the float that the path arithmetic uses.
#pragma once

#include <cfloat>
#include <numbers>

// Every printed digit rests on float operations rounded to float each time:
// no evaluation in a wider type (as x87 code would do).
static_assert(FLT_EVAL_METHOD == 0, "float expressions must be evaluated in float");

namespace orvek {

// Pi as a float (3.1415927410125732); widened to double where the
// arithmetic is double.
constexpr float PI_FLOAT = 3.14159265358979f;
// Twice the float pi, exactly (6.2831854820251465).
constexpr float TWO_PI_FLOAT = 2.0f * PI_FLOAT;

// Feet per nautical mile of the position step, held as the float
// 6076.11572265625.
constexpr float FEET_PER_NM = 6076.1157f;
// Feet per nautical mile with which the wind drift and the splay limits
// measure the longitude span of one mile (6076.115234375, not FEET_PER_NM).
constexpr float LONGITUDE_SCALE_FEET_PER_NM = 6076.115f;
// Degrees of latitude per nautical mile: 1/60 as a float.
constexpr float DEGREES_PER_NM = 0.016666668f;
// Feet per degree of latitude of the flat frame beside the path (60 nm).
constexpr float FEET_PER_DEGREE_LAT = 364566.9f;
// Metres per foot as a float: the altitudes of the KML coordinates.
constexpr float FEET_TO_METRES = 0.3048f;

// The same units for what computes in double precision beside the path
// (the terrain check and its reports): the international foot, exactly, and
// the nautical mile of the position step, 6076.1157 ft.
constexpr double METRES_PER_FOOT = 0.3048;
constexpr double FEET_PER_NAUTICAL_MILE = 6076.1157;
// The international nautical mile, with which the route on the WGS-84
// ellipsoid turns wind drift into metres and reports its deviations.
constexpr double METRES_PER_NAUTICAL_MILE = 1852.0;
// The WGS 84 ellipsoid: its equatorial radius and flattening.
constexpr double WGS84_SEMI_MAJOR_AXIS_METRES = 6378137.0;
constexpr double WGS84_FLATTENING = 1.0 / 298.257223563;

// Pi for what computes in double beside the path, and the degree in
// radians.
constexpr double PI = std::numbers::pi;
constexpr double RADIANS_PER_DEGREE = PI / 180.0;
// Degrees in radians as degrees x pi / 180 (rounded twice, unlike
// degrees x RADIANS_PER_DEGREE): the plan map, the relief and the route
// on the ellipsoid.
constexpr double radiansOfDegrees(double degrees) { return degrees * PI / 180.0; }

static_assert(PI_FLOAT == 3.1415927f);
static_assert(TWO_PI_FLOAT == 6.2831855f);

}  // namespace orvek
