// The two axes of the profile picture: the range each shows, its tick
// values, and the mapping of distances and altitudes onto the drawing.
#pragma once

#include <vector>

namespace orvek::chart {

// A range of values shown along one axis, low below high, and the spacing
// of its ticks.
struct AxisRange {
  double low = 0.0;
  double high = 1.0;
  double tickStep = 1.0;
};

// The smallest of 1, 2 and 5 times a power of ten that divides span into
// at most targetCount intervals; 1 for a span that is not positive.
double niceTickStep(double span, int targetCount);

// The tick values of range: the multiples of its tick step from low to
// high.
std::vector<double> tickValues(const AxisRange& range);

// Decimals that print every multiple of step exactly enough (0 to 6).
int tickDecimals(double step);

// Tick spacings aimed at on each axis.
inline constexpr int DISTANCE_TICK_TARGET = 12;
inline constexpr int ALTITUDE_TICK_TARGET = 6;

// From 0 (or a lower distance drawn) to the last distance; a route that
// covers no distance gets 1 nm to each side; no route at all, 0 to 1 nm.
AxisRange distanceRangeNm(bool any, double lowestNm, double highestNm);

// From a multiple of the tick step below the lowest altitude to one above
// the highest, each at least 3 % of their span away; a flat profile is
// widened to 100 ft first; nothing drawn, 0 to 1000 ft.
AxisRange altitudeRangeFeet(bool any, double lowestFeet, double highestFeet);

// The plot area of a chart in drawing units, y downwards.
struct PlotBox {
  double left = 0.0;
  double top = 0.0;
  double width = 1.0;
  double height = 1.0;
  double right() const { return left + width; }
  double bottom() const { return top + height; }
  // Where a value falls on a range drawn across the box, left to right, and
  // on one drawn up it, bottom to top.
  double xOnRange(const AxisRange& range, double value) const {
    return left + (value - range.low) / (range.high - range.low) * width;
  }
  double yOnRange(const AxisRange& range, double value) const {
    return top + height - (value - range.low) / (range.high - range.low) * height;
  }
};

// The plot area of the profile picture and the ranges it shows.
struct PlotFrame : PlotBox {
  AxisRange distanceNm;
  AxisRange altitudeFeet;

  double xOfNm(double nm) const { return xOnRange(distanceNm, nm); }
  double yOfFeet(double feet) const { return yOnRange(altitudeFeet, feet); }
};

}  // namespace orvek::chart
