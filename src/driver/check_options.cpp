#include "driver/check_options.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "model/constants.h"

namespace orvek {

namespace {

// A width given in another unit may come out a rounding above the largest
// width when it names it (92.6km): that much above still counts as it.
constexpr double WIDTH_ROUNDING = 1e-12;

struct WidthUnit {
  const char* name;
  double metres;
};

constexpr WidthUnit WIDTH_UNITS[] = {
    {"nm", METRES_PER_NAUTICAL_MILE}, {"km", 1000.0}, {"sm", METRES_PER_STATUTE_MILE},
    {"ft", METRES_PER_FOOT}, {"m", 1.0},
};

std::string lowerCase(const std::string& text) {
  std::string lower = text;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// The decimal number that makes up the whole of `text` (digits, a point, an
// exponent; no blanks, no hexadecimal, no infinity), or false.
bool wholeDecimal(const std::string& text, double& number) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.' && c != '+' && c != '-' &&
        c != 'e' && c != 'E') {
      return false;
    }
  }
  char* end = nullptr;
  number = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size() && std::isfinite(number);
}

// The number and the metres of its unit: the unit is the letters at the end
// that are not an exponent.
bool splitWidth(const std::string& value, double& number, double& metresPerUnit) {
  std::size_t numberEnd = value.size();
  while (numberEnd > 0 && std::isalpha(static_cast<unsigned char>(value[numberEnd - 1]))) {
    --numberEnd;
  }
  const std::string unit = lowerCase(value.substr(numberEnd));
  if (unit.empty()) {
    metresPerUnit = METRES_PER_NAUTICAL_MILE;
    return wholeDecimal(value, number);
  }
  for (const WidthUnit& known : WIDTH_UNITS) {
    if (unit == known.name) {
      metresPerUnit = known.metres;
      return wholeDecimal(value.substr(0, numberEnd), number);
    }
  }
  return false;
}

}  // namespace

std::variant<CorridorWidth, UsageError> parseCorridorWidth(const std::string& value) {
  double number = 0.0;
  double metresPerUnit = METRES_PER_NAUTICAL_MILE;
  const bool read = splitWidth(value, number, metresPerUnit);
  // Under a foot the corridor's drawing has nothing to draw and its
  // arithmetic (pieces per sagitta, cells per width) runs beyond its range.
  const double metres = number * metresPerUnit;
  const double nm = metres / METRES_PER_NAUTICAL_MILE;
  if (!read || !(metres >= METRES_PER_FOOT) ||
      !(nm <= MAX_CORRIDOR_WIDTH_NM * (1.0 + WIDTH_ROUNDING))) {
    return usageError(
        "option '--corridor' needs a width of 1 ft up to 50 nm, a number with an optional "
        "unit nm, km, sm, ft or m (5, 9.3km, 5sm), not '" + value + "'");
  }
  return CorridorWidth{std::fmin(nm, MAX_CORRIDOR_WIDTH_NM)};
}

std::variant<float, UsageError> parseTerrainErrorFeet(const std::string& value) {
  double feet = 0.0;
  if (!wholeDecimal(value, feet) || feet < 0.0 || !std::isfinite(static_cast<float>(feet))) {
    return usageError("option '--terrain-error' needs a number of feet, 0 or more, not '" +
                       value + "'");
  }
  return static_cast<float>(feet) + 0.0f;  // -0 as 0
}

std::variant<HeightDatumDeclaration, UsageError> parseTerrainDatum(const std::string& value) {
  if (value == "ellipsoid") return HeightDatumDeclaration::Ellipsoid;
  if (value == "geoid") return HeightDatumDeclaration::Geoid;
  return usageError("option '--terrain-datum' needs 'ellipsoid' or 'geoid', not '" + value + "'");
}

}  // namespace orvek
