#include "html/plan_projection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/constants.h"
#include "model/longitude_wrap.h"

namespace orvek::html {

namespace {

// Nearer the poles than this the longitudes are spread as at this
// latitude, so that the map keeps a width.
constexpr double LATITUDE_LIMIT_DEG = 89.0;
constexpr double DEGREES_PER_NM = 1.0 / 60.0;
constexpr double MIN_MARGIN_DEG = 1.0 * DEGREES_PER_NM;
constexpr double MARGIN_SHARE = 1.0 / 12.0;
constexpr double EMPTY_HALF_SPAN_DEG = 10.0 * DEGREES_PER_NM;

double radians(double degrees) { return radiansOfDegrees(degrees); }

}  // namespace

PlanProjection::PlanProjection(double referenceLongitudeDeg, double meanLatitudeDeg)
    : referenceLongitudeDeg_(referenceLongitudeDeg),
      meanLatitudeDeg_(meanLatitudeDeg),
      longitudeScale_(std::cos(
          radians(std::clamp(meanLatitudeDeg, -LATITUDE_LIMIT_DEG, LATITUDE_LIMIT_DEG)))) {}

double PlanProjection::xOf(double longitudeDeg) const {
  const double east = longitudeRemainderDeg(longitudeDeg - referenceLongitudeDeg_);
  return east * longitudeScale_;
}

double PlanProjection::xOfUnwrapped(double longitudeDeg) const {
  return (longitudeDeg - referenceLongitudeDeg_) * longitudeScale_;
}

double PlanProjection::longitudeOf(double x) const {
  return referenceLongitudeDeg_ + x / longitudeScale_;
}

PlanFrame::PlanFrame(PlanProjection projection, DrawingBox box, double xLow, double yLow,
                     double unitsPerMapDegree)
    : projection_(projection),
      box_(box),
      xLow_(xLow),
      yLow_(yLow),
      unitsPerMapDegree_(unitsPerMapDegree) {}

double meanLatitudeDeg(const std::vector<ReportPlace>& places) {
  if (places.empty()) return 0.0;
  double sum = 0.0;
  for (const ReportPlace& place : places) sum += place.latitudeDeg;
  return sum / static_cast<double>(places.size());
}

PlanFrame planFrameOf(const std::vector<ReportPlace>& places, double meanLatitudeDeg,
                      const DrawingBox& box) {
  const double reference = places.empty() ? 0.0 : places.front().longitudeDeg;
  const PlanProjection projection(reference, meanLatitudeDeg);
  double xLow = -EMPTY_HALF_SPAN_DEG;
  double xHigh = EMPTY_HALF_SPAN_DEG;
  double yLow = -EMPTY_HALF_SPAN_DEG;
  double yHigh = EMPTY_HALF_SPAN_DEG;
  if (!places.empty()) {
    xLow = xHigh = projection.xOf(places.front().longitudeDeg);
    yLow = yHigh = projection.yOf(places.front().latitudeDeg);
    for (const ReportPlace& place : places) {
      const double x = projection.xOf(place.longitudeDeg);
      const double y = projection.yOf(place.latitudeDeg);
      xLow = std::min(xLow, x);
      xHigh = std::max(xHigh, x);
      yLow = std::min(yLow, y);
      yHigh = std::max(yHigh, y);
    }
  }
  const double margin = std::max(MIN_MARGIN_DEG, MARGIN_SHARE * std::max(xHigh - xLow, yHigh - yLow));
  xLow -= margin;
  xHigh += margin;
  yLow -= margin;
  yHigh += margin;
  // One scale for both axes: the span that needs more room decides it, and
  // the other is widened evenly about its middle.
  const double unitsPerMapDegree =
      std::min(box.width / (xHigh - xLow), box.height / (yHigh - yLow));
  const double xMiddle = (xLow + xHigh) / 2.0;
  const double yMiddle = (yLow + yHigh) / 2.0;
  return PlanFrame(projection, box, xMiddle - box.width / unitsPerMapDegree / 2.0,
                   yMiddle - box.height / unitsPerMapDegree / 2.0, unitsPerMapDegree);
}

}  // namespace orvek::html
