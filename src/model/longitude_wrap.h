// Longitudes, and differences of longitude, brought round by whole turns:
// each rule once, in degrees and in double precision, for what computes
// beside the path (the terrain and obstacle checks, the plan map).
//
// The rules differ in their range, in what they do exactly half a turn
// away and in whether a value already in range comes out unchanged; each
// is kept because the numbers its users print rest on it, to the last bit.
#pragma once

#include <cmath>

namespace orvek {

// An angle brought into [-turn/2, turn/2), turn being a whole turn in the
// angle's unit: fmod(angle + turn/2, turn) - turn/2.  Exactly -turn/2 and
// +turn/2 both give -turn/2.  The shift by half a turn rounds, so a value
// already in range may come out an ulp off (0.1 degrees gives
// 0.099999999999994316), and a value an ulp below -turn/2 gives +turn/2.
inline double wrappedAngle(double angle, double turn) {
  double wrapped = std::fmod(angle + turn / 2.0, turn);
  if (wrapped < 0.0) wrapped += turn;
  return wrapped - turn / 2.0;
}

// A longitude (or a difference of longitudes) in degrees brought into
// [-180, 180) as wrappedAngle does: 180 gives -180, -0.0 gives +0.0.  The
// rule of the terrain check's flat frames, its areas and its cells.
inline double wrappedLongitudeDeg(double degrees) { return wrappedAngle(degrees, 360.0); }

// The whole turns that take a longitude in degrees into [-180, 180): 0 for
// one already there, else floor((lon + 180) / 360), positive east of the
// range.  The obstacle index shifts both edges of a box by the same turns.
inline double turnsBeyondLongitudeRange(double lonDeg) {
  if (lonDeg >= -180.0 && lonDeg < 180.0) return 0.0;
  return std::floor((lonDeg + 180.0) / 360.0);
}

// A longitude in degrees shifted by whole turns into [-180, 180): kept
// exactly (-0.0 included) when already there, else lon - 360 x turns,
// which is exact; 180 and every odd multiple of 180 give -180.  The
// obstacle index's cells.
inline double longitudeShiftedInRangeDeg(double lonDeg) {
  return lonDeg - 360.0 * turnsBeyondLongitudeRange(lonDeg);
}

// The copy of a longitude in degrees (itself shifted by whole turns) that
// lies within half a turn of `nearDeg`: lon + 360 x round((near - lon) /
// 360), kept exactly when no turn is needed.  Exactly half a turn apart,
// the turn is rounded away from zero, so the copy moves to the other side
// of `nearDeg`: -180 near 0 gives 180, and 180 near 0 gives -180.  The
// obstacles tested against a step's area.
inline double nearestLongitudeCopyDeg(double lonDeg, double nearDeg) {
  const double turns = std::round((nearDeg - lonDeg) / 360.0);
  return turns == 0.0 ? lonDeg : lonDeg + 360.0 * turns;
}

// A longitude (or a difference of longitudes) in degrees as the IEEE
// remainder by a whole turn: in [-180, 180], exact, and kept exactly when
// already inside.  Exactly half a turn out, the turns taken off are rounded
// to even: 180 stays 180, -180 stays -180, 540 gives -180 and -540 gives
// 180.  The plan map's east-west coordinate and its longitude labels.
inline double longitudeRemainderDeg(double degrees) { return std::remainder(degrees, 360.0); }

}  // namespace orvek
