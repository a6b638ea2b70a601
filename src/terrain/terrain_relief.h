// A shaded relief of the terrain model around the route: the heights of a
// window of longitudes and latitudes, shaded and tinted by height, as a PNG
// picture for the plan view of the report page.
#pragma once

#include <string>
#include <vector>

#include "model/relief_picture.h"
#include "terrain/terrain_model.h"

namespace orvek {

// The heights of the model under the window, resampled onto the picture's
// cells (averaged where the model's cells are smaller, interpolated where
// they are larger), shaded from the north-west and tinted by height with
// GDAL's DEM tools; cells without data are light grey.  The intermediate
// files live in GDAL's memory file system under names of this call alone,
// so calls in several threads do not meet.  Throws FileError (naming the
// model's first file, with GDAL's reason) when GDAL cannot read the model
// or make the picture.
ReliefPicture shadedRelief(const TerrainModel& model, const MapWindow& window);

// The heights of the colour scale for terrain from lowestFeet to
// highestFeet: round values a round step apart (1, 2 or 5 times a power
// of ten) that enclose both, three to seven of them.
std::vector<double> reliefScaleHeights(double lowestFeet, double highestFeet);

}  // namespace orvek
