// The obstacles in the terrain check's KML document: a pin for each marked
// obstacle (markedObstacles), standing from the ground to its top.
#pragma once

#include "terrain/terrain_check.h"
#include "text/xml_text.h"

namespace orvek {

// With --obstacles: the styles of the pins (red for an obstacle below its
// required clearance, dark yellow for the others) and a folder OBSTACLES
// with one pin for each marked obstacle, its name, and in its description
// the figures of its step as the obstacle CSV gives them.  Written among
// the document's styles, before its folders; nothing without --obstacles.
void writeObstacleKml(MarkupDocument& kml, const TerrainCheckResult& result);

}  // namespace orvek
