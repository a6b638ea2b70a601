// The along-track positions over a rectangle of a WGS 84 longitude/latitude
// model's pixel coordinates, fitted once instead of searched for at every
// run of cells: over a few kilometres the position is so nearly a quadratic
// in the pixel coordinates that the biquadratic through nine exact ones
// misses it by well under a millimetre.
#pragma once

#include <algorithm>

#include "terrain/along_track_position.h"

namespace orvek::terrain_scan {

// A fit is taken only while its bound, in metres along the track, is at
// most this; a rectangle that bends more keeps the exact positions.
inline constexpr double POSITION_FIT_METRES = 0.1;

// The biquadratic through the exact positions at the rectangle's corners,
// the middles of its edges and its centre.  Its bound is twice the most it
// misses the exact position by at four check points a quarter in from the
// corners (where the biquadratic of a cubic misses most), plus the largest
// bound of the thirteen exact positions.
class PositionFit {
 public:
  // The rectangle: columns firstColumn..lastColumn, rows firstRow..lastRow
  // (pixel coordinates); exact(column, row) gives an AlongTrackPosition.
  // Not valid when an exact position is not found or the bound is larger
  // than POSITION_FIT_METRES on a step of stepMetres.
  template <class Exact>
  static PositionFit fitted(double firstColumn, double firstRow, double lastColumn,
                            double lastRow, double stepMetres, Exact exact);

  bool valid() const { return valid_; }
  // The fitted position at a pixel coordinate inside the rectangle, with
  // the fit's bound.
  AlongTrackPosition at(double column, double row) const {
    return {value(column, row), boundFraction_};
  }

 private:
  void takeCoefficients(const double (&nodes)[3][3]);
  double value(double column, double row) const;
  bool accept(const AlongTrackPosition (&checks)[4], double stepMetres);

  bool valid_ = false;
  double firstColumn_ = 0.0, firstRow_ = 0.0;
  double columnSpan_ = 1.0, rowSpan_ = 1.0;
  double perColumnSpan_ = 1.0, perRowSpan_ = 1.0;
  double coefficients_[3][3] = {};  // [j][i]: of u^i v^j, u and v the parts of the spans
  double boundFraction_ = 0.0;
};

// The check points, as parts of each span.
inline constexpr double POSITION_FIT_CHECKS[4][2] = {
    {0.25, 0.25}, {0.75, 0.25}, {0.25, 0.75}, {0.75, 0.75}};

template <class Exact>
PositionFit PositionFit::fitted(double firstColumn, double firstRow, double lastColumn,
                                double lastRow, double stepMetres, Exact exact) {
  PositionFit fit;
  fit.firstColumn_ = firstColumn;
  fit.firstRow_ = firstRow;
  fit.columnSpan_ = lastColumn - firstColumn;
  fit.rowSpan_ = lastRow - firstRow;
  if (!(fit.columnSpan_ > 0.0) || !(fit.rowSpan_ > 0.0) || !(stepMetres > 0.0)) return fit;
  double bound = 0.0;
  double nodes[3][3];  // [row][column]: at 0, 1/2 and 1 of each span
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      const AlongTrackPosition node =
          exact(firstColumn + fit.columnSpan_ * 0.5 * i, firstRow + fit.rowSpan_ * 0.5 * j);
      nodes[j][i] = node.fraction;
      bound = std::max(bound, node.boundFraction);
    }
  }
  fit.perColumnSpan_ = 1.0 / fit.columnSpan_;
  fit.perRowSpan_ = 1.0 / fit.rowSpan_;
  fit.takeCoefficients(nodes);
  AlongTrackPosition checks[4];
  for (int k = 0; k < 4; ++k) {
    checks[k] = exact(firstColumn + fit.columnSpan_ * POSITION_FIT_CHECKS[k][0],
                      firstRow + fit.rowSpan_ * POSITION_FIT_CHECKS[k][1]);
    bound = std::max(bound, checks[k].boundFraction);
  }
  fit.boundFraction_ = bound;
  fit.valid_ = fit.accept(checks, stepMetres);
  return fit;
}

}  // namespace orvek::terrain_scan
