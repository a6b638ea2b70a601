// The KML document for Google Earth.
#pragma once

#include <string>

#include "model/track_table.h"

namespace orvek {

// "OrvekOUT_" + the run name without trailing blanks + ".kml".
std::string kmlFileName(const std::string& runName);

// Writes the whole KML document (created or replaced) for the run.
void writeKmlDocument(const TrackTable& table, int pointCount, float splayFlag,
                      const std::string& runName);

}  // namespace orvek
