#include "chart/svg_text.h"

#include <cmath>

#include "text/number_text.h"

namespace orvek::chart {

std::string coordinateText(double value) { return decimalText(value, 2); }

std::string feetText(float feet) {
  const auto value = static_cast<double>(feet);
  if (!std::isfinite(value)) return "?";
  return decimalText(value, value == std::trunc(value) ? 0 : 1);
}

}  // namespace orvek::chart
