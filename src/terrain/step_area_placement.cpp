// A step's area placed on the model: its corners in the model's pixel
// coordinates, and the along-track fractions of places given in them.
#include <algorithm>
#include <cmath>
#include <limits>

#include "terrain/step_scan.h"

namespace orvek::terrain_scan {

// The corners in the model's pixel coordinates; for a geographic model the
// longitudes are taken around the first corner and brought by whole turns
// into the model's longitude range.  False when the area cannot be placed
// (a corner off the earth or beyond the model's coordinates, an area of
// more cells than a count holds).
bool StepScan::placeArea(const std::vector<StepCorner>& corners) {
  const std::size_t n = corners.size();
  std::vector<double> x(n), y(n);
  for (std::size_t i = 0; i < n; ++i) {
    x[i] = corners[i].lonDeg;
    y[i] = corners[i].latDeg;
  }
  if (!model_.lonLatToModel(x.data(), y.data(), n)) return false;
  if (model_.isGeographic()) {
    const double circle = model_.longitudeCircle();
    for (std::size_t i = 1; i < n; ++i) x[i] = x[0] + wrappedAngle(x[i] - x[0], circle);
    const double low = *std::min_element(x.begin(), x.end());
    const double high = *std::max_element(x.begin(), x.end());
    double bestShift = 0.0;
    double bestOverlap = -std::numeric_limits<double>::infinity();
    for (const double turns : {0.0, -1.0, 1.0, -2.0, 2.0}) {
      const double shift = circle * turns;
      const double overlap = std::min(high + shift, model_.maximumX()) -
                             std::max(low + shift, model_.minimumX());
      if (overlap > bestOverlap) {
        bestOverlap = overlap;
        bestShift = shift;
      }
    }
    for (double& value : x) value += bestShift;
  }
  pixels_.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    model_.modelToPixel(x[i], y[i], pixels_[i].column, pixels_[i].row);
    if (!(std::fabs(pixels_[i].column) < MAX_PIXEL_COORDINATE &&
          std::fabs(pixels_[i].row) < MAX_PIXEL_COORDINATE)) {
      return false;
    }
  }
  double top = pixels_[0].row, bottom = pixels_[0].row;
  double left = pixels_[0].column, right = pixels_[0].column;
  for (const PixelPoint& p : pixels_) {
    top = std::min(top, p.row);
    bottom = std::max(bottom, p.row);
    left = std::min(left, p.column);
    right = std::max(right, p.column);
  }
  firstRow_ = firstTouchedCell(top);
  lastRow_ = lastTouchedCell(bottom);
  const double columnSpan =
      static_cast<double>(lastTouchedCell(right) - firstTouchedCell(left) + 1);
  if (static_cast<double>(lastRow_ - firstRow_ + 1) * columnSpan > MAX_AREA_CELLS) return false;
  fitAffineFraction();
  return true;
}

// For a model that is not WGS 84 longitude/latitude: the along-track
// fraction at the first corner and a stretch of half the area's size to
// the east and south of it in pixels, taken back to longitude/latitude.
void StepScan::fitAffineFraction() {
  affine_ = AffineFraction{};
  if (model_.isWgs84LonLat()) return;
  double extent = 1.0;
  for (const PixelPoint& p : pixels_) {
    extent = std::max({extent, std::fabs(p.column - pixels_[0].column),
                       std::fabs(p.row - pixels_[0].row)});
  }
  const double reach = extent / 2.0;
  const double columns[3] = {pixels_[0].column, pixels_[0].column + reach, pixels_[0].column};
  const double rows[3] = {pixels_[0].row, pixels_[0].row, pixels_[0].row + reach};
  double x[3], y[3];
  for (int i = 0; i < 3; ++i) model_.pixelToModel(columns[i], rows[i], x[i], y[i]);
  if (!model_.modelToLonLat(x, y, 3)) return;
  double fraction[3];
  for (int i = 0; i < 3; ++i) fraction[i] = alongTrackFraction(frame_, y[i], x[i]);
  affine_.valid = true;
  affine_.originColumn = columns[0];
  affine_.originRow = rows[0];
  affine_.atOrigin = fraction[0];
  affine_.perColumn = (fraction[1] - fraction[0]) / reach;
  affine_.perRow = (fraction[2] - fraction[0]) / reach;
}

// The along-track fraction (not clamped) of a point given in pixel
// coordinates of a WGS 84 longitude/latitude model.
double StepScan::fractionAtPixel(double column, double row) const {
  double x = 0.0, y = 0.0;
  model_.pixelToModel(column, row, x, y);
  return alongTrackFraction(frame_, y, x);
}

// The along-track position (not clamped) of a point given in pixel
// coordinates of a WGS 84 longitude/latitude model: the nearest point of
// the step's segment, with its bound.
AlongTrackPosition StepScan::positionAtPixel(double column, double row) const {
  double x = 0.0, y = 0.0;
  model_.pixelToModel(column, row, x, y);
  return alongTrackPosition(segment_, y, x);
}

// The most the positions of a row taken affine between exact ones
// pieceMetres apart can be off, as a fraction of the step: the bend over a
// piece, (tan |latitude| + 1) / R x piece^2 / 8 with R the least radius of
// curvature of the earth (6,335 km), twice over.
double StepScan::sampledBoundFraction(double pieceMetres) const {
  if (!(segment_.lengthMetres > 0.0)) return 0.0;
  constexpr double STEEPEST_LATITUDE_RAD = 89.0 * DEGREES_TO_RADIANS;
  const double latitude = std::min(
      std::max(std::fabs(segment_.fromLatDeg), std::fabs(segment_.toLatDeg)) * DEGREES_TO_RADIANS,
      STEEPEST_LATITUDE_RAD);
  const double bend = (std::tan(latitude) + 1.0) / LEAST_RADIUS_OF_CURVATURE_METRES * pieceMetres *
                      pieceMetres / 8.0;
  return 2.0 * bend / segment_.lengthMetres;
}

// The fraction exactly in a WGS 84 longitude/latitude model, from the
// step's affine fit in any other (NaN where there is none).
double StepScan::approximateFraction(double column, double row) const {
  return model_.isWgs84LonLat() ? fractionAtPixel(column, row) : affine_.at(column, row);
}

// Along-track fractions (not clamped) of `count` points of a line of
// constant row, at the columns firstColumn, firstColumn + 1, ... of the
// unbounded grid; NaN where a point cannot be placed on the earth.  The
// points are placed exactly spacingCells apart and interpolated between.
// Returns the largest bound of the exact positions.
double StepScan::fractionsAlongLine(double row, std::int64_t firstColumn, std::int64_t count,
                                    std::int64_t spacingCells, double* out) {
  std::vector<std::int64_t>& samples = buffers_.samples;
  samples.clear();
  for (std::int64_t i = 0; i < count - 1; i += spacingCells) samples.push_back(i);
  samples.push_back(count - 1);
  std::vector<double>& x = buffers_.sampleX;
  std::vector<double>& y = buffers_.sampleY;
  x.resize(samples.size());
  y.resize(samples.size());
  for (std::size_t k = 0; k < samples.size(); ++k) {
    model_.pixelToModel(static_cast<double>(firstColumn + samples[k]), row, x[k], y[k]);
  }
  if (!model_.modelToLonLat(x.data(), y.data(), samples.size())) {
    std::fill(out, out + count, std::numeric_limits<double>::quiet_NaN());
    return 0.0;
  }
  // The fraction at each sample, then linear between samples.
  double bound = 0.0;
  for (std::size_t k = 0; k < samples.size(); ++k) {
    const AlongTrackPosition position = alongTrackPosition(segment_, y[k], x[k]);
    out[samples[k]] = position.fraction;
    bound = std::max(bound, position.boundFraction);
  }
  for (std::size_t k = 0; k + 1 < samples.size(); ++k) {
    const std::int64_t a = samples[k];
    const std::int64_t b = samples[k + 1];
    const double perCell = (out[b] - out[a]) / static_cast<double>(b - a);
    for (std::int64_t i = a + 1; i < b; ++i) out[i] = out[a] + static_cast<double>(i - a) * perCell;
  }
  return bound;
}

GeoPlace StepScan::cellCentre(std::int64_t column, std::int64_t row) const {
  double x = 0.0, y = 0.0;
  model_.pixelToModel(static_cast<double>(column) + 0.5, static_cast<double>(row) + 0.5, x, y);
  if (!model_.modelToLonLat(&x, &y, 1)) {
    return {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
  }
  return {y, wrappedLongitudeDeg(x)};
}

}  // namespace orvek::terrain_scan
