#include "geometry/heading_normalisation.h"

#include <gtest/gtest.h>

#include "model/track_table.h"

namespace orvek {
namespace {

struct HeadingCase {
  float heading;
  float normalised;
};

TEST(NormaliseHeadings, BringsHeadingsOfPointTwoOnIntoRange) {
  const HeadingCase cases[] = {
      {0.0f, 360.0f},
      {-0.0f, 360.0f},  // compares equal to 0
      {360.0f, 360.0f},
      {360.5f, 0.5f},
      {365.0f, 5.0f},
      {725.0f, 365.0f},  // one step of 360 only, then not above 720
      {1080.0f, 720.0f},  // 720 after the first step is not above 720
      {1081.0f, 1.0f},
      {1100.0f, 20.0f},
      {172.7f, 172.7f},
      {-10.0f, -10.0f},  // negatives stay
      {-400.0f, -400.0f},
  };
  TrackTable table;
  table.reset();
  int point = 2;
  for (const HeadingCase& c : cases) table(WithDecrement, Thdg, point++) = c.heading;
  table(WithDecrement, Thdg, 1) = 0.0f;
  table(WithDecrement, Thdg, point) = 0.0f;  // beyond the point count
  table(WithoutDecrement, Thdg, 2) = 0.0f;
  normaliseHeadings(table, point - 1);

  point = 2;
  for (const HeadingCase& c : cases) {
    EXPECT_EQ(table(WithDecrement, Thdg, point++), c.normalised) << c.heading;
  }
  EXPECT_EQ(table(WithDecrement, Thdg, 1), 0.0f);      // point 1 is not changed
  EXPECT_EQ(table(WithDecrement, Thdg, point), 0.0f);  // nor a point beyond the count
  EXPECT_EQ(table(WithoutDecrement, Thdg, 2), 0.0f);   // only the main path
}

}  // namespace
}  // namespace orvek
