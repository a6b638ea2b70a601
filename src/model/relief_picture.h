// A shaded relief of the terrain around a route as the report page's map
// shows it: the terrain module draws it from the elevation model, the page
// lays it under the plan view.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvek {

// The ground a map covers, evenly in longitude and latitude: west and east
// as longitudes (east lies east of west and may pass 180), south and north
// as latitudes within -90 to 90; and the map's size in picture cells.
struct MapWindow {
  double westDeg = 0.0;
  double eastDeg = 0.0;
  double southDeg = 0.0;
  double northDeg = 0.0;
  int widthCells = 0;
  int heightCells = 0;
};

// One colour of a height scale: terrain at that height has this colour
// where it is flat; between two stops a blend of both.
struct HeightColour {
  double heightFeet = 0.0;
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
};

struct ReliefPicture {
  // The PNG file's bytes, rows from north to south and columns from west to
  // east; empty when the model holds no height inside the window.
  std::string png;
  MapWindow window;
  std::vector<HeightColour> colourScale;  // from the lowest height up
};

}  // namespace orvek
