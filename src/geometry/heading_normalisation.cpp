#include "geometry/heading_normalisation.h"

namespace orvek {

void normaliseHeadings(TrackTable& table, int pointCount) {
  for (int p = 2; p <= pointCount; ++p) {
    float& heading = table(WithDecrement, Thdg, p);
    if (heading == 0.0f) heading = 360.0f;
    if (heading > 360.0f) heading -= 360.0f;
    if (heading > 720.0f) heading -= 720.0f;
  }
}

}  // namespace orvek
