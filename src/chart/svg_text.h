// Numbers and texts as they go into the SVG document.
#pragma once

#include <string>

namespace orvek::chart {

// A drawing coordinate: two decimals.
std::string coordinateText(double value);

// Feet for a label: whole feet without decimals, other values with one.
std::string feetText(float feet);

}  // namespace orvek::chart
