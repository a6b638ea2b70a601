#include "profile/altitude_type.h"

#include "model/run_stop.h"

namespace orvek {

namespace {

constexpr float TROPOPAUSE_FEET = 36089.24f;
constexpr float ZERO_CELSIUS_KELVIN = 273.15f;
constexpr float SEA_LEVEL_CELSIUS = 15.0f;
constexpr float LAPSE_CELSIUS_PER_FOOT = 0.0019812f;
constexpr float TROPOPAUSE_CELSIUS = -56.5f;
constexpr int MAX_PRESSURE_ALTITUDE_ITERATIONS = 20;

// True altitude of a pressure altitude: the standard column stretched by the
// ratio of the actual to the standard temperature.
float trueAltitudeFeet(float pressureAltitudeFeet, float deltaIsa) {
  const float t = isaTemperatureKelvin(pressureAltitudeFeet);
  return pressureAltitudeFeet * ((t + deltaIsa) / t);
}

// Pressure altitude of a true altitude, with the temperature taken at the
// pressure altitude being found: P = E * T(P) / (T(P) + deltaIsa), iterated
// from P = E until it no longer changes.  A deviation that puts the air at
// absolute zero (T + deltaIsa = 0) admits no next step; the iteration then
// keeps the altitude it has.
float pressureAltitudeFeet(float trueAltitude, float deltaIsa) {
  float pressure = trueAltitude;
  for (int i = 0; i < MAX_PRESSURE_ALTITUDE_ITERATIONS; ++i) {
    const float t = isaTemperatureKelvin(pressure);
    const float actual = t + deltaIsa;
    if (actual == 0.0f) break;
    const float next = trueAltitude * (t / actual);
    if (next == pressure) break;
    pressure = next;
  }
  return pressure;
}

}  // namespace

float isaTemperatureKelvin(float pressureAltitudeFeet) {
  if (pressureAltitudeFeet < TROPOPAUSE_FEET) {
    return ZERO_CELSIUS_KELVIN +
           (SEA_LEVEL_CELSIUS - LAPSE_CELSIUS_PER_FOOT * pressureAltitudeFeet);
  }
  return ZERO_CELSIUS_KELVIN + TROPOPAUSE_CELSIUS;
}

void applyAltitudeType(float altitudeType, float deltaIsa, int pointCount,
                       TrackTable& table) {
  const bool givenAsPressure = altitudeType == 0.0f;
  const bool givenAsTrue = altitudeType == 1.0f;
  if (!givenAsPressure && !givenAsTrue) {
    throw RunStop{{"", "ERROR in defining the Altitude type", "Program will stop."}};
  }
  for (int v = LeftSplay; v <= WithoutDecrement; ++v) {
    for (int p = 1; p <= pointCount; ++p) {
      const float given = table(v, Palt, p);
      if (givenAsPressure) {
        table(v, Elev, p) = trueAltitudeFeet(given, deltaIsa);
      } else {
        table(v, Elev, p) = given;
        table(v, Palt, p) = pressureAltitudeFeet(given, deltaIsa);
      }
    }
  }
}

}  // namespace orvek
