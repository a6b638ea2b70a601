// The shared data of a run: the track table, the two input records and the
// run constants.  Every real is a 32-bit float; every counter a 32-bit int.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace orvek {

constexpr int MAX_POINTS = 200;
constexpr int MAX_TURNS = 3;
constexpr float TURN_HEADING_STEP = 5.0f;
constexpr float UNSET_VALUE = 9.0E20f;

// A value a picture or a page can show: finite, and not the fill value of
// a variant of the track table that was never computed (nor anything as
// large).
inline bool isShownValue(double value) {
  return std::isfinite(value) && std::fabs(value) < static_cast<double>(UNSET_VALUE);
}
constexpr int VARIANT_COUNT = 4;
constexpr int QUANTITY_COUNT = 7;

// The four paths held over the same numbered points.
enum PathVariant : int {
  LeftSplay = 1,
  WithDecrement = 2,
  RightSplay = 3,
  WithoutDecrement = 4,
};

// The seven quantities of a point; the names are the listing column headers.
enum TrackQuantity : int {
  LAT = 1,   // degrees, north positive
  LONG = 2,  // degrees, east positive
  TRK = 3,   // feet along the path from the initial point
  Palt = 4,  // pressure altitude, feet
  Elev = 5,  // true altitude, feet
  Thdg = 6,  // true track heading, degrees
  Time = 7,  // minutes from the initial point
};

// Table of 4 variants x 7 quantities x MAX_POINTS points, indexed from 1 as
// (variant, quantity, point); the variant varies fastest, so the 28 values of
// one point lie together.  An index outside the table ends the program with
// a diagnostic instead of touching memory that is not there.
class TrackTable {
 public:
  TrackTable() { values_.fill(0.0f); }

  float& operator()(int variant, int quantity, int point) {
    return values_[offset(variant, quantity, point)];
  }
  float operator()(int variant, int quantity, int point) const {
    return values_[offset(variant, quantity, point)];
  }

  // Variants 1 to 3 of every point and quantity become UNSET_VALUE;
  // variant 4 is left as it is.
  void reset();

  // Variant 4 takes all seven quantities of variant 2, points 1 to pointCount.
  void copyMainPathToWithoutDecrement(int pointCount);

 private:
  static std::size_t offset(int variant, int quantity, int point) {
    if (variant < 1 || variant > VARIANT_COUNT || quantity < 1 ||
        quantity > QUANTITY_COUNT || point < 1 || point > MAX_POINTS) {
      indexOutOfRange(variant, quantity, point);
    }
    return (static_cast<std::size_t>(point - 1) * QUANTITY_COUNT +
            static_cast<std::size_t>(quantity - 1)) *
               VARIANT_COUNT +
           static_cast<std::size_t>(variant - 1);
  }
  [[noreturn]] static void indexOutOfRange(int variant, int quantity, int point);

  std::array<float, VARIANT_COUNT * QUANTITY_COUNT * MAX_POINTS> values_;
};

// One turn of the turn input file.
struct TurnSpec {
  float startDistance = 0.0f;      // feet from the initial point
  float radius = 0.0f;             // feet
  float headingChange = 0.0f;      // degrees, positive right, negative left
  float gradientDecrement = 0.0f;  // percent: 1.1 means 1.1 per cent
};

// The values of PATH_INPUT.txt, in file order.
struct PathInput {
  float startLatitude = 0.0f;
  float startLongitude = 0.0f;
  float trueBearing = 0.0f;
  float deltaIsa = 0.0f;
  float windSpeed = 0.0f;
  float windFromDirection = 0.0f;
  float splayFlag = 0.0f;  // splay on only when exactly 1.0
  float splayDistance = 0.0f;
  float altitudeType = 0.0f;  // 0.0 pressure, 1.0 true altitudes
  std::int32_t trackPointCount = 0;
};

// The values of TURN_INPUT.txt.
struct TurnInput {
  std::int32_t turnCount = 0;
  std::array<TurnSpec, MAX_TURNS> turns{};
  std::int32_t applyDecrementInLevelFlight = 0;
};

constexpr int RUN_NAME_LENGTH = 40;

// What the run driver keeps besides the two records.
struct RunParameters {
  static constexpr const char* PROGRAM_VERSION = "1.04   ";
  std::string runName = std::string(RUN_NAME_LENGTH, ' ');
  std::int32_t pointCount = 0;
};

// Nearest 32-bit integer, halves away from zero; values beyond the 32-bit
// range saturate and a NaN gives 0.
std::int32_t roundToNearest(float value);


}  // namespace orvek
