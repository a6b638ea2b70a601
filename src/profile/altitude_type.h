#pragma once

#include "model/track_table.h"

namespace orvek {

// ISA temperature in kelvin at a pressure altitude in feet.
float isaTemperatureKelvin(float pressureAltitudeFeet);

// Fills Palt and Elev of all four variants from the altitudes as given;
// an altitudeType other than 0.0 and 1.0 throws RunStop.
void applyAltitudeType(float altitudeType, float deltaIsa, int pointCount,
                       TrackTable& table);

}  // namespace orvek
