#include "text/number_text.h"

#include <charconv>
#include <cmath>

namespace orvek {

std::string decimalText(double value, int decimals) {
  if (!std::isfinite(value)) return {};
  // The largest double has 309 digits before the point.
  char digits[400];
  const std::to_chars_result printed = std::to_chars(
      digits, digits + sizeof digits, value, std::chars_format::fixed, decimals < 0 ? 0 : decimals);
  if (printed.ec != std::errc()) return {};
  std::string text(digits, printed.ptr);
  if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) {
    text.erase(0, 1);
  }
  return text;
}

}  // namespace orvek
