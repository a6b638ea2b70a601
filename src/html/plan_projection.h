// The map of the plan view: an equirectangular projection about the
// route's mean latitude, north up, fitted into a frame of the drawing at
// one scale on both axes.
#pragma once

#include <vector>

#include "chart/chart_axes.h"
#include "html/report_input.h"

namespace orvek::html {

// Longitude and latitude onto a plane, both in degrees of latitude ("map
// degrees"): x is the longitude east of the reference longitude (taken the
// short way round, so a route across the 180th meridian stays whole) times
// the cosine of the mean latitude, y is the latitude.  Distances along a
// meridian and along the mean latitude keep their ratio.
class PlanProjection {
 public:
  PlanProjection(double referenceLongitudeDeg, double meanLatitudeDeg);

  double xOf(double longitudeDeg) const;
  // The same for a longitude already taken as a difference from the
  // reference plus the reference (as longitudeOf gives it): not wrapped.
  double xOfUnwrapped(double longitudeDeg) const;
  double yOf(double latitudeDeg) const { return latitudeDeg; }
  // The longitude of a map x, reference longitude plus the difference: may
  // lie beyond 180 or -180.
  double longitudeOf(double x) const;
  double referenceLongitudeDeg() const { return referenceLongitudeDeg_; }
  double meanLatitudeDeg() const { return meanLatitudeDeg_; }

 private:
  double referenceLongitudeDeg_;
  double meanLatitudeDeg_;
  double longitudeScale_;  // cosine of the mean latitude, kept away from 0
};

// A rectangle of the drawing, in drawing units, y downwards.
using DrawingBox = chart::PlotBox;

// The map in its frame: map degrees onto drawing units.
class PlanFrame {
 public:
  PlanFrame(PlanProjection projection, DrawingBox box, double xLow, double yLow,
            double unitsPerMapDegree);

  double xOf(const ReportPlace& place) const {
    return box_.left + (projection_.xOf(place.longitudeDeg) - xLow_) * unitsPerMapDegree_;
  }
  double yOf(const ReportPlace& place) const { return yOfLatitude(place.latitudeDeg); }
  const DrawingBox& box() const { return box_; }
  const PlanProjection& projection() const { return projection_; }
  // The edges of the map: west and east as longitudes from the reference
  // (east may pass 180), south and north as latitudes (may pass the pole).
  double westDeg() const { return projection_.longitudeOf(xLow_); }
  double eastDeg() const { return projection_.longitudeOf(xLow_ + box_.width / unitsPerMapDegree_); }
  double southDeg() const { return yLow_; }
  double northDeg() const { return yLow_ + box_.height / unitsPerMapDegree_; }
  // Drawing units per nautical mile: a minute of latitude.
  double unitsPerNm() const { return unitsPerMapDegree_ / 60.0; }
  // The drawing x of a longitude as westDeg() and eastDeg() give them (not
  // wrapped) and the drawing y of a latitude.
  double xOfLongitude(double longitudeDeg) const {
    return box_.left + (projection_.xOfUnwrapped(longitudeDeg) - xLow_) * unitsPerMapDegree_;
  }
  double yOfLatitude(double latitudeDeg) const {
    return box_.bottom() - (latitudeDeg - yLow_) * unitsPerMapDegree_;
  }

 private:
  PlanProjection projection_;
  DrawingBox box_;
  double xLow_;
  double yLow_;
  double unitsPerMapDegree_;
};

// The mean latitude of the places, 0 without any.
double meanLatitudeDeg(const std::vector<ReportPlace>& places);

// The frame that shows every place with a margin around them (a twelfth of
// the larger span, at least 1 nm), widened on the narrower axis to the
// shape of the box.  The reference longitude is that of the first place;
// without places the map shows 10 nm around 0 N 0 E.
PlanFrame planFrameOf(const std::vector<ReportPlace>& places, double meanLatitudeDeg,
                      const DrawingBox& box);

}  // namespace orvek::html
