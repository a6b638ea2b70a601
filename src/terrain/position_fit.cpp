#include "terrain/position_fit.h"

#include <algorithm>
#include <cmath>

namespace orvek::terrain_scan {

namespace {

// The coefficients of 1, t and t^2 of the quadratic through the values at
// t = 0, 1/2 and 1.
void quadraticThrough(double f0, double f1, double f2, double (&coefficients)[3]) {
  coefficients[0] = f0;
  coefficients[1] = -3.0 * f0 + 4.0 * f1 - f2;
  coefficients[2] = 2.0 * f0 - 4.0 * f1 + 2.0 * f2;
}

}  // namespace

// The biquadratic's coefficients of u^i v^j from the nodes: the quadratic
// through each row of nodes, then through each coefficient down the rows.
void PositionFit::takeCoefficients(const double (&nodes)[3][3]) {
  double across[3][3];
  for (int j = 0; j < 3; ++j) quadraticThrough(nodes[j][0], nodes[j][1], nodes[j][2], across[j]);
  for (int i = 0; i < 3; ++i) {
    double down[3];
    quadraticThrough(across[0][i], across[1][i], across[2][i], down);
    for (int j = 0; j < 3; ++j) coefficients_[j][i] = down[j];
  }
}

double PositionFit::value(double column, double row) const {
  const double u = (column - firstColumn_) * perColumnSpan_;
  const double v = (row - firstRow_) * perRowSpan_;
  double rows[3];
  for (int j = 0; j < 3; ++j) {
    rows[j] = coefficients_[j][0] + u * (coefficients_[j][1] + u * coefficients_[j][2]);
  }
  return rows[0] + v * (rows[1] + v * rows[2]);
}

// Whether every exact position was found and the fit stays within
// POSITION_FIT_METRES of them; the misses, twice over, join the bound.
bool PositionFit::accept(const AlongTrackPosition (&checks)[4], double stepMetres) {
  double miss = 0.0;
  for (int k = 0; k < 4; ++k) {
    if (!std::isfinite(checks[k].fraction)) return false;
    const double fitted = value(firstColumn_ + columnSpan_ * POSITION_FIT_CHECKS[k][0],
                                firstRow_ + rowSpan_ * POSITION_FIT_CHECKS[k][1]);
    miss = std::max(miss, std::fabs(fitted - checks[k].fraction));
  }
  // A node that was not found leaves a coefficient that is not finite.
  for (const auto& row : coefficients_) {
    for (double coefficient : row) {
      if (!std::isfinite(coefficient)) return false;
    }
  }
  boundFraction_ += 2.0 * miss;
  return std::isfinite(boundFraction_) && boundFraction_ * stepMetres <= POSITION_FIT_METRES;
}

}  // namespace orvek::terrain_scan
