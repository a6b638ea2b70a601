#include "text/terrain_setting_text.h"

#include <charconv>
#include <cstdio>

namespace orvek {

std::string corridorWidthText(CorridorWidth width) {
  constexpr double METRES_PER_NM = 1852.0;
  char text[128];
  std::snprintf(text, sizeof text, "%.3f nm (%.3f km) each side of the main path, from point 1",
                width.nauticalMiles, width.nauticalMiles * METRES_PER_NM / 1000.0);
  return text;
}

std::string terrainErrorText(float feet) {
  char text[64];
  const std::to_chars_result printed =
      std::to_chars(text, text + sizeof text, feet, std::chars_format::fixed);
  const std::string number = printed.ec == std::errc() ? std::string(text, printed.ptr) : "?";
  return "model error " + number + " ft added to every height";
}

}  // namespace orvek
