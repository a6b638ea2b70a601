// Numbers and texts as they go into the SVG document.
#pragma once

#include <string>

namespace orvek::chart {

// A drawing coordinate: two decimals.
std::string coordinateText(double value);

// Feet for a label: whole feet without decimals, other values with one.
std::string feetText(float feet);

// Any bytes as XML character data: bytes that are not UTF-8 and characters
// XML does not allow become '?', and & < > " ' become entities.
std::string xmlText(const std::string& text);

// Text without its trailing blanks.
std::string withoutTrailingBlanks(const std::string& text);

}  // namespace orvek::chart
