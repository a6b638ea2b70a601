// A shaded relief of the terrain model around the route: the heights of a
// window of longitudes and latitudes, shaded and tinted by height, as a PNG
// picture for the plan view of the report page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "terrain/terrain_model.h"

namespace orvek {

// The ground the picture covers, evenly in longitude and latitude: west
// and east as longitudes (east lies east of west and may pass 180), south
// and north as latitudes within -90 to 90; and its size in picture cells.
struct ReliefWindow {
  double westDeg = 0.0;
  double eastDeg = 0.0;
  double southDeg = 0.0;
  double northDeg = 0.0;
  int widthCells = 0;
  int heightCells = 0;
};

// One colour of the height scale: terrain at that height has this colour
// where it is flat; between two stops a blend of both.
struct ReliefColour {
  double heightFeet = 0.0;
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
};

struct ShadedRelief {
  // The PNG file's bytes, rows from north to south; empty when the model
  // holds no height inside the window.
  std::string png;
  ReliefWindow window;                     // as asked
  std::vector<ReliefColour> colourScale;   // from the lowest height up
};

// The heights of the model under the window, resampled onto the picture's
// cells (averaged where the model's cells are smaller, interpolated where
// they are larger), shaded from the north-west and tinted by height with
// GDAL's DEM tools; cells without data are light grey.  The intermediate
// files live in GDAL's memory file system under names of this call alone,
// so calls in several threads do not meet.  Throws FileError (naming the
// model's first file, with GDAL's reason) when GDAL cannot read the model
// or make the picture.
ShadedRelief shadedRelief(const TerrainModel& model, const ReliefWindow& window);

// The heights of the colour scale for terrain from lowestFeet to
// highestFeet: round values a round step apart (1, 2 or 5 times a power
// of ten) that enclose both, three to seven of them.
std::vector<double> reliefScaleHeights(double lowestFeet, double highestFeet);

}  // namespace orvek
