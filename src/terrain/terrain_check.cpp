#include "terrain/terrain_check.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "model/constants.h"
#include "model/run_stop.h"
#include "terrain/cell_cover.h"

namespace orvek {

namespace {

// Along a model row the cell corners of a projected model are turned into
// longitude/latitude about this far apart and interpolated between: over
// 2000 ft a row of the model strays from a straight line in the step's flat
// frame by less than a centimetre.
constexpr double FRACTION_SAMPLE_FEET = 2000.0;
// Cells read from the model at once.
constexpr std::int64_t READ_CHUNK_CELLS = 1 << 15;
// An area beyond these many cells from the model is not checked (no model
// reaches that far), nor one whose rows and columns span more cells than a
// count holds: its step has no data.
constexpr double MAX_PIXEL_COORDINATE = 1e12;
constexpr double MAX_AREA_CELLS = 4e18;

constexpr double DEGREES_TO_RADIANS = 3.14159265358979323846 / 180.0;

// An angle brought into [-circle/2, circle/2), circle being a whole turn in
// the angle's unit.
double wrappedAngle(double angle, double circle) {
  double wrapped = std::fmod(angle + circle / 2.0, circle);
  if (wrapped < 0.0) wrapped += circle;
  return wrapped - circle / 2.0;
}

// An angle in degrees brought into [-180, 180).
double wrappedDegrees(double degrees) { return wrappedAngle(degrees, 360.0); }

// The flat frame of a step in which cells are placed along the track: feet
// north (dLat x 364566.9) and east (dLon x 364566.9 x cos of the latitude of
// point N) of point N of the main path.
struct AlongTrackFrame {
  double originLatitudeDeg = 0.0;
  double originLongitudeDeg = 0.0;
  double northFeetPerDeg = 0.0;
  double eastFeetPerDeg = 0.0;
  double stepNorthFeet = 0.0;
  double stepEastFeet = 0.0;
  double stepSquareFeet = 0.0;  // squared length of the step
};

AlongTrackFrame alongTrackFrame(double fromLatDeg, double fromLonDeg, double toLatDeg,
                                double toLonDeg) {
  AlongTrackFrame frame;
  frame.originLatitudeDeg = fromLatDeg;
  frame.originLongitudeDeg = fromLonDeg;
  frame.northFeetPerDeg = static_cast<double>(FEET_PER_DEGREE_LAT);
  frame.eastFeetPerDeg = frame.northFeetPerDeg * std::cos(fromLatDeg * DEGREES_TO_RADIANS);
  frame.stepNorthFeet = (toLatDeg - fromLatDeg) * frame.northFeetPerDeg;
  frame.stepEastFeet = wrappedDegrees(toLonDeg - fromLonDeg) * frame.eastFeetPerDeg;
  frame.stepSquareFeet =
      frame.stepNorthFeet * frame.stepNorthFeet + frame.stepEastFeet * frame.stepEastFeet;
  return frame;
}

// The projection of a place onto the step, as a fraction of the step (not
// yet clamped); 0 for a step of no length.
double alongTrackFraction(const AlongTrackFrame& frame, double latDeg, double lonDeg) {
  if (frame.stepSquareFeet == 0.0) return 0.0;
  const double north = (latDeg - frame.originLatitudeDeg) * frame.northFeetPerDeg;
  const double east = wrappedDegrees(lonDeg - frame.originLongitudeDeg) * frame.eastFeetPerDeg;
  return (north * frame.stepNorthFeet + east * frame.stepEastFeet) / frame.stepSquareFeet;
}

double clampedFraction(double fraction) { return std::min(std::max(fraction, 0.0), 1.0); }

// The true altitude of the path at a clamped fraction of the step.
double pathAltitudeFeet(double fromFeet, double toFeet, double fraction) {
  return fromFeet + fraction * (toFeet - fromFeet);
}

std::int64_t floorDivide(std::int64_t a, std::int64_t b) {
  std::int64_t quotient = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --quotient;
  return quotient;
}

// The convex hull of a few places (monotone chain), counter-clockwise in
// longitude/latitude; longitudes are taken around the first place so that a
// hull across the 180th meridian stays whole.
std::vector<AreaCorner> convexHull(std::vector<AreaCorner> corners) {
  if (corners.empty()) return corners;
  const double reference = corners[0].longitudeDeg;
  for (AreaCorner& corner : corners) {
    corner.longitudeDeg = reference + wrappedDegrees(corner.longitudeDeg - reference);
  }
  std::sort(corners.begin(), corners.end(), [](const AreaCorner& a, const AreaCorner& b) {
    return a.longitudeDeg < b.longitudeDeg ||
           (a.longitudeDeg == b.longitudeDeg && a.latitudeDeg < b.latitudeDeg);
  });
  corners.erase(std::unique(corners.begin(), corners.end(),
                            [](const AreaCorner& a, const AreaCorner& b) {
                              return a.longitudeDeg == b.longitudeDeg &&
                                     a.latitudeDeg == b.latitudeDeg;
                            }),
                corners.end());
  if (corners.size() < 3) return corners;
  auto turn = [](const AreaCorner& o, const AreaCorner& a, const AreaCorner& b) {
    return (a.longitudeDeg - o.longitudeDeg) * (b.latitudeDeg - o.latitudeDeg) -
           (a.latitudeDeg - o.latitudeDeg) * (b.longitudeDeg - o.longitudeDeg);
  };
  std::vector<AreaCorner> hull(2 * corners.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    while (k >= 2 && turn(hull[k - 2], hull[k - 1], corners[i]) <= 0.0) --k;
    hull[k++] = corners[i];
  }
  for (std::size_t i = corners.size() - 1, lowerSize = k + 1; i-- > 0;) {
    while (k >= lowerSize && turn(hull[k - 2], hull[k - 1], corners[i]) <= 0.0) --k;
    hull[k++] = corners[i];
  }
  hull.resize(k - 1);
  if (hull.size() < 2) hull.assign(corners.begin(), corners.begin() + 2);
  return hull;
}

// One corner of a step's area: a place and the route point (0 the step's
// first, 1 its second) whose path altitude is over it.
struct StepCorner {
  double latDeg = 0.0;
  double lonDeg = 0.0;
  int point = 0;
};

// The corners of a step's area: the left splay limit at both points, then
// the right one at both, or the main path's two points when the splay is
// off.
std::vector<StepCorner> areaCorners(const TerrainRoutePoint& from, const TerrainRoutePoint& to,
                                    bool splayOn) {
  if (!splayOn) return {{from.latDeg, from.lonDeg, 0}, {to.latDeg, to.lonDeg, 1}};
  return {{from.leftLatDeg, from.leftLonDeg, 0},
          {to.leftLatDeg, to.leftLonDeg, 1},
          {to.rightLatDeg, to.rightLonDeg, 1},
          {from.rightLatDeg, from.rightLonDeg, 0}};
}

// The area as drawn: the convex hull of its corners at the clearance plane
// over each, longitudes in [-180, 180).
std::vector<AreaCorner> areaOutline(const std::vector<StepCorner>& corners, double fromFeet,
                                    double toFeet, double requiredFeet) {
  std::vector<AreaCorner> area;
  for (const StepCorner& corner : corners) {
    const double pathFeet = corner.point == 0 ? fromFeet : toFeet;
    area.push_back({corner.latDeg, corner.lonDeg, pathFeet - requiredFeet});
  }
  std::vector<AreaCorner> outline = convexHull(area);
  for (AreaCorner& corner : outline) corner.longitudeDeg = wrappedDegrees(corner.longitudeDeg);
  return outline;
}

// The length of the route along the track: its steps' lengths added.
double routeLengthFeet(const TerrainRoute& route) {
  double length = 0.0;
  for (std::size_t i = 1; i < route.points.size(); ++i) {
    const double step = std::fabs(route.points[i].trkFeet - route.points[i - 1].trkFeet);
    if (std::isfinite(step)) length += step;
  }
  return length;
}

// The length of one profile station: a cell, or more where the route is
// long enough that its stations would pass PROFILE_STATIONS_PER_ROUTE.
double stationLengthFeet(const TerrainRoute& route, const TerrainModel& model) {
  const double share = routeLengthFeet(route) / PROFILE_STATIONS_PER_ROUTE;
  const double cell = model.cellSizeFeet();
  return std::isfinite(cell) && cell > share ? cell : share;
}

// Where over a cell the path is lowest: at the corner furthest along a
// descending step, the nearest on a climbing one; on a level step
// anywhere (the cell's centre is taken).
enum class LowestCorner { Furthest, Nearest, Centre };

LowestCorner lowestCornerOf(double fromFeet, double toFeet) {
  if (toFeet < fromFeet) return LowestCorner::Furthest;
  if (toFeet > fromFeet) return LowestCorner::Nearest;
  return LowestCorner::Centre;
}

// A run of cells of one model row that hold data: model columns
// first..first + count - 1; unwrapOffset added to a model column gives the
// column of the unbounded grid around the model.
struct CellRun {
  std::int64_t row = 0;
  std::int64_t first = 0;
  std::int64_t count = 0;
  std::int64_t unwrapOffset = 0;
};

// The window of the model read at once for the runs of a band of rows that
// share one unwrap offset; its heights start at `start` in the band buffer.
struct BandWindow {
  std::int64_t unwrapOffset = 0;
  std::int64_t firstRow = 0, lastRow = -1, firstColumn = 0, lastColumn = -1;
  std::size_t start = 0;
  std::int64_t cells() const { return (lastRow - firstRow + 1) * (lastColumn - firstColumn + 1); }
};

// Working storage kept from step to step.
struct ScanBuffers {
  std::vector<CellRun> band;
  std::vector<CellRun> row;
  std::vector<BandWindow> windows;
  std::vector<BandWindow> trial;
  std::vector<float> values;
  std::vector<double> fractions;
  std::vector<ColumnInterval> covered;
  std::vector<std::int64_t> samples;
  std::vector<double> sampleX, sampleY;
};

// Rows are gathered into bands whose windows are read from the model at
// once; a band closes before it would read more than twice the cells it
// checks (plus this slack), hold more rows or cells than these.
constexpr std::int64_t BAND_SLACK_CELLS = 1024;
constexpr std::int64_t MAX_BAND_ROWS = 256;
constexpr std::int64_t MAX_BAND_CELLS = 1 << 20;

// The along-track fraction as an affine function of the pixel coordinates,
// fitted over a step's area: where a projected model needs no exact figure
// (the profile stations of cells without data).
struct AffineFraction {
  bool valid = false;
  double originColumn = 0.0, originRow = 0.0;
  double atOrigin = 0.0, perColumn = 0.0, perRow = 0.0;
  double at(double column, double row) const {
    if (!valid) return std::numeric_limits<double>::quiet_NaN();
    return atOrigin + (column - originColumn) * perColumn + (row - originRow) * perRow;
  }
};

class StepScan {
 public:
  StepScan(TerrainModel& model, ScanBuffers& buffers) : model_(model), buffers_(buffers) {
    const double cells = std::floor(FRACTION_SAMPLE_FEET / model.cellSizeFeet());
    if (cells > 1.0) sampleSpacingCells_ = static_cast<std::int64_t>(std::min(cells, 1e6));
  }

  void run(const TerrainRoute& route, std::size_t from, const TerrainRequirements& requirements,
           double stationFeet, TerrainStepResult& result, std::vector<ProfileStation>& profile);

 private:
  void describeStep(const TerrainRoutePoint& from, const TerrainRoutePoint& to,
                    const TerrainRequirements& requirements, TerrainStepResult& result);
  void prepareStations(const TerrainStepResult& result, double stationFeet);
  void finishResult(bool placed, TerrainStepResult& result);
  bool placeArea(const std::vector<StepCorner>& corners);
  void fitAffineFraction();
  void scanRows();
  void countRowsOutsideModel(std::int64_t firstRow, std::int64_t lastRow);
  void splitRow(std::int64_t row, std::int64_t first, std::int64_t last);
  void splitModelColumns(std::int64_t row, std::int64_t first, std::int64_t last,
                         std::int64_t unwrapOffset);
  bool bandTakes(const std::vector<CellRun>& runs);
  void addToBand(const std::vector<CellRun>& runs);
  void checkBand();
  void checkRun(const CellRun& run, const float* values);
  void markNoData(std::int64_t row, std::int64_t unwrappedFirst, std::int64_t count);
  void markStations(double lowFraction, double highFraction);
  double fractionAtPixel(double column, double row) const;
  double approximateFraction(double column, double row) const;
  void fractionsAlongLine(double row, std::int64_t firstColumn, std::int64_t count, double* out);
  std::size_t stationOf(double clampedFraction) const;
  GeoPlace cellCentre(std::int64_t column, std::int64_t row) const;

  TerrainModel& model_;
  ScanBuffers& buffers_;
  std::int64_t sampleSpacingCells_ = 1;
  AlongTrackFrame frame_;
  AffineFraction affine_;
  double fromTrackFeet_ = 0.0;
  double toTrackFeet_ = 0.0;
  double fromFeet_ = 0.0;
  double toFeet_ = 0.0;
  double requiredFeet_ = 0.0;
  LowestCorner lowestCorner_ = LowestCorner::Centre;
  std::vector<PixelPoint> pixels_;
  std::int64_t firstRow_ = 0;  // the rows the area touches
  std::int64_t lastRow_ = -1;
  std::vector<ProfileStation> stations_;
  // Stations without data marked as runs: +1 where a run starts, -1 after
  // it ends.
  std::vector<int> noDataMarks_;
  std::int64_t cells_ = 0;
  std::int64_t noDataCells_ = 0;
  std::int64_t bandCells_ = 0;
  bool hasTerrain_ = false;
  double highestFeet_ = 0.0;
  double leastClearanceFeet_ = 0.0;
  std::int64_t highestColumn_ = 0, highestRow_ = 0;
  std::int64_t leastColumn_ = 0, leastRow_ = 0;
  double leastAlong_ = 0.0;  // the clamped along-track fraction of the path's lowest there
};

void StepScan::run(const TerrainRoute& route, std::size_t from,
                   const TerrainRequirements& requirements, double stationFeet,
                   TerrainStepResult& result, std::vector<ProfileStation>& profile) {
  const TerrainRoutePoint& first = route.points[from];
  const TerrainRoutePoint& second = route.points[from + 1];
  const std::vector<StepCorner> corners = areaCorners(first, second, route.splayOn);
  result.step = static_cast<int>(from) + 1;
  describeStep(first, second, requirements, result);
  result.area = areaOutline(corners, fromFeet_, toFeet_, requiredFeet_);
  prepareStations(result, stationFeet);
  const bool placed = placeArea(corners);
  if (placed) scanRows();
  finishResult(placed, result);
  profile.insert(profile.end(), stations_.begin(), stations_.end());
}

// The points, distances and path altitudes of the step, the clearance it
// must keep, and its flat frame.
void StepScan::describeStep(const TerrainRoutePoint& from, const TerrainRoutePoint& to,
                            const TerrainRequirements& requirements, TerrainStepResult& result) {
  result.fromPoint = result.step;
  result.toPoint = result.step + 1;
  fromTrackFeet_ = from.trkFeet;
  toTrackFeet_ = to.trkFeet;
  result.fromNm = fromTrackFeet_ / FEET_PER_NAUTICAL_MILE;
  result.toNm = toTrackFeet_ / FEET_PER_NAUTICAL_MILE;
  fromFeet_ = from.elevFeet;
  toFeet_ = to.elevFeet;
  result.pathFeetFrom = fromFeet_;
  result.pathFeetTo = toFeet_;
  result.level = fromFeet_ == toFeet_;
  requiredFeet_ = double{result.level ? requirements.levelClearanceFeet
                                      : requirements.clearanceFeet};
  result.requiredFeet = requiredFeet_;
  lowestCorner_ = lowestCornerOf(fromFeet_, toFeet_);
  frame_ = alongTrackFrame(from.latDeg, from.lonDeg, to.latDeg, to.lonDeg);
}

// Stations of stationFeet or a little less along the step, each with the
// path altitude at its middle.
void StepScan::prepareStations(const TerrainStepResult& result, double stationFeet) {
  const double stepFeet = std::fabs(toTrackFeet_ - fromTrackFeet_);
  double stationCount = stationFeet > 0.0 ? std::ceil(stepFeet / stationFeet) : 1.0;
  if (!(stationCount >= 1.0)) stationCount = 1.0;
  stationCount = std::min(stationCount, static_cast<double>(PROFILE_STATIONS_PER_ROUTE));
  stations_.assign(static_cast<std::size_t>(stationCount), ProfileStation{});
  noDataMarks_.assign(stations_.size() + 1, 0);
  for (std::size_t s = 0; s < stations_.size(); ++s) {
    const double middle = (static_cast<double>(s) + 0.5) / stationCount;
    stations_[s].step = result.step;
    stations_[s].distanceNm =
        (fromTrackFeet_ + middle * (toTrackFeet_ - fromTrackFeet_)) / FEET_PER_NAUTICAL_MILE;
    stations_[s].pathFeet = pathAltitudeFeet(fromFeet_, toFeet_, middle);
  }
}

// The figures the scan found, the verdict and the stations without data.
void StepScan::finishResult(bool placed, TerrainStepResult& result) {
  result.cells = cells_;
  result.noDataCells = noDataCells_;
  result.hasTerrain = hasTerrain_;
  if (hasTerrain_) {
    result.highestTerrainFeet = highestFeet_;
    result.highestPlace = cellCentre(highestColumn_, highestRow_);
    result.leastClearanceFeet = leastClearanceFeet_;
    result.leastPlace = cellCentre(leastColumn_, leastRow_);
    result.leastNm = (fromTrackFeet_ + leastAlong_ * (toTrackFeet_ - fromTrackFeet_)) /
                     FEET_PER_NAUTICAL_MILE;
    result.leastPathFeet = pathAltitudeFeet(fromFeet_, toFeet_, leastAlong_);
    result.marginFeet = leastClearanceFeet_ - requiredFeet_;
  }
  if (hasTerrain_ && leastClearanceFeet_ < requiredFeet_) {
    result.verdict = TerrainVerdict::Below;
  } else if (!placed || noDataCells_ > 0 || !hasTerrain_) {
    result.verdict = TerrainVerdict::NoData;
  } else {
    result.verdict = TerrainVerdict::Clear;
  }
  int marks = 0;
  for (std::size_t s = 0; s < stations_.size(); ++s) {
    marks += noDataMarks_[s];
    if (!placed || marks > 0) stations_[s].noData = true;
  }
}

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

// The rows inside the model one by one; those above and below it, which
// hold no data, counted in closed form.
void StepScan::scanRows() {
  const std::int64_t firstInside = std::max<std::int64_t>(firstRow_, 0);
  const std::int64_t lastInside = std::min(lastRow_, model_.rows() - 1);
  buffers_.band.clear();
  buffers_.windows.clear();
  bandCells_ = 0;
  for (std::int64_t row = firstInside; row <= lastInside; ++row) {
    std::int64_t first = 0, last = -1;
    if (!touchedCellsOfRow(pixels_, row, first, last)) continue;
    splitRow(row, first, last);
    if (!bandTakes(buffers_.row)) checkBand();
    addToBand(buffers_.row);
  }
  checkBand();
  countRowsOutsideModel(firstRow_, std::min<std::int64_t>(lastRow_, -1));
  countRowsOutsideModel(std::max(firstRow_, model_.rows()), lastRow_);
}

void StepScan::countRowsOutsideModel(std::int64_t firstRow, std::int64_t lastRow) {
  if (firstRow > lastRow) return;
  const std::int64_t cells = touchedCellCount(pixels_, firstRow, lastRow);
  if (cells == 0) return;
  cells_ += cells;
  noDataCells_ += cells;
  double low = 0.0, high = 0.0;
  if (valueRangeBetweenRows(
          pixels_, static_cast<double>(firstRow) - CELL_TOUCH_TOLERANCE,
          static_cast<double>(lastRow) + 1.0 + CELL_TOUCH_TOLERANCE,
          [this](double column, double row) { return approximateFraction(column, row); }, low,
          high)) {
    markStations(low, high);
  }
}

// Cells first..last of a row of the model, in the unbounded grid that
// continues the model's columns on either side: those without data are
// counted at once, the runs with data go into buffers_.row.
void StepScan::splitRow(std::int64_t row, std::int64_t first, std::int64_t last) {
  buffers_.row.clear();
  cells_ += last - first + 1;
  model_.coveredColumns(row, buffers_.covered);
  const std::int64_t period = model_.longitudePeriodColumns();
  if (period > 0) {
    // A model around the whole earth: its columns repeat.
    for (std::int64_t start = first; start <= last;) {
      const std::int64_t offset = floorDivide(start, period) * period;
      const std::int64_t end = std::min(last, offset + period - 1);
      splitModelColumns(row, start - offset, end - offset, offset);
      start = end + 1;
    }
    return;
  }
  const std::int64_t inFirst = std::max<std::int64_t>(first, 0);
  const std::int64_t inLast = std::min(last, model_.columns() - 1);
  if (first < inFirst) markNoData(row, first, std::min(last + 1, inFirst) - first);
  if (inFirst <= inLast) splitModelColumns(row, inFirst, inLast, 0);
  if (last > inLast) {
    const std::int64_t outFirst = std::max(first, inLast + 1);
    markNoData(row, outFirst, last - outFirst + 1);
  }
}

// Model columns first..last of a row inside the model.
void StepScan::splitModelColumns(std::int64_t row, std::int64_t first, std::int64_t last,
                                 std::int64_t unwrapOffset) {
  std::int64_t next = first;
  for (const ColumnInterval& covered : buffers_.covered) {
    if (covered.last < next) continue;
    if (covered.first > last) break;
    const std::int64_t from = std::max(next, covered.first);
    const std::int64_t to = std::min(last, covered.last);
    if (from > next) markNoData(row, next + unwrapOffset, from - next);
    for (std::int64_t start = from; start <= to; start += READ_CHUNK_CELLS) {
      buffers_.row.push_back({row, start, std::min(READ_CHUNK_CELLS, to - start + 1), unwrapOffset});
    }
    next = to + 1;
  }
  if (next <= last) markNoData(row, next + unwrapOffset, last - next + 1);
}

// The windows grown to hold the runs (a window per unwrap offset, from the
// first row it holds to the runs' row); returns the cells of the runs.
std::int64_t growWindows(std::vector<BandWindow>& windows, const std::vector<CellRun>& runs) {
  std::int64_t cells = 0;
  for (const CellRun& run : runs) {
    cells += run.count;
    auto window = std::find_if(windows.begin(), windows.end(), [&](const BandWindow& w) {
      return w.unwrapOffset == run.unwrapOffset;
    });
    if (window == windows.end()) {
      windows.push_back({run.unwrapOffset, run.row, run.row, run.first, run.first + run.count - 1});
      continue;
    }
    window->lastRow = run.row;
    window->firstColumn = std::min(window->firstColumn, run.first);
    window->lastColumn = std::max(window->lastColumn, run.first + run.count - 1);
  }
  return cells;
}

// Whether the band can take the runs of one more row without reading too
// much beside them.
bool StepScan::bandTakes(const std::vector<CellRun>& runs) {
  if (buffers_.band.empty() || runs.empty()) return true;
  std::vector<BandWindow>& trial = buffers_.trial;
  trial = buffers_.windows;
  const std::int64_t cells = bandCells_ + growWindows(trial, runs);
  std::int64_t area = 0;
  std::int64_t rows = 0;
  for (const BandWindow& window : trial) {
    area += window.cells();
    rows = std::max(rows, window.lastRow - window.firstRow + 1);
  }
  return rows <= MAX_BAND_ROWS && area <= MAX_BAND_CELLS && area <= 2 * cells + BAND_SLACK_CELLS;
}

void StepScan::addToBand(const std::vector<CellRun>& runs) {
  buffers_.band.insert(buffers_.band.end(), runs.begin(), runs.end());
  bandCells_ += growWindows(buffers_.windows, runs);
}

// Reads the band's windows and checks its runs in row order.
void StepScan::checkBand() {
  std::size_t total = 0;
  for (BandWindow& window : buffers_.windows) {
    window.start = total;
    total += static_cast<std::size_t>(window.cells());
  }
  if (buffers_.values.size() < total) buffers_.values.resize(total);
  for (const BandWindow& window : buffers_.windows) {
    model_.readWindow(window.firstRow, window.lastRow - window.firstRow + 1, window.firstColumn,
                      window.lastColumn - window.firstColumn + 1,
                      buffers_.values.data() + window.start);
  }
  for (const CellRun& run : buffers_.band) {
    const BandWindow& window =
        *std::find_if(buffers_.windows.begin(), buffers_.windows.end(),
                      [&](const BandWindow& w) { return w.unwrapOffset == run.unwrapOffset; });
    const std::int64_t width = window.lastColumn - window.firstColumn + 1;
    const std::size_t at = window.start + static_cast<std::size_t>(
                                              (run.row - window.firstRow) * width +
                                              (run.first - window.firstColumn));
    checkRun(run, buffers_.values.data() + at);
  }
  buffers_.band.clear();
  buffers_.windows.clear();
  bandCells_ = 0;
}

// The cells of a run against the path at its lowest over each: the
// along-track fractions of each cell's four corners, the furthest, the
// nearest or the centre as the step descends, climbs or is level.
void StepScan::checkRun(const CellRun& run, const float* values) {
  const std::size_t n = static_cast<std::size_t>(run.count);
  const std::int64_t firstEdge = run.first + run.unwrapOffset;
  const double top = static_cast<double>(run.row);
  // In a WGS 84 longitude/latitude model the fraction is affine in the
  // pixel coordinates: it changes by the same amount from cell to cell and
  // from one row edge to the next, and only its value at the run's first
  // corner and those two changes are needed.  Elsewhere the corners along
  // the run's top and bottom edges are taken one by one.
  const bool linear = model_.isWgs84LonLat();
  double firstCorner = 0.0, perColumn = 0.0, perRow = 0.0;
  const double* topEdge = nullptr;
  const double* bottomEdge = nullptr;
  if (linear) {
    firstCorner = fractionAtPixel(static_cast<double>(firstEdge), top);
    perColumn = (fractionAtPixel(static_cast<double>(firstEdge + run.count), top) - firstCorner) /
                static_cast<double>(n);
    perRow = fractionAtPixel(static_cast<double>(firstEdge), top + 1.0) - firstCorner;
  } else {
    if (buffers_.fractions.size() < 2 * (n + 1)) buffers_.fractions.resize(2 * (n + 1));
    double* edges = buffers_.fractions.data();
    fractionsAlongLine(top, firstEdge, run.count + 1, edges);
    fractionsAlongLine(top + 1.0, firstEdge, run.count + 1, edges + n + 1);
    topEdge = edges;
    bottomEdge = edges + n + 1;
  }
  const double centreOffset = (perColumn + perRow) / 2.0;
  const double lowestOffset = lowestCorner_ == LowestCorner::Furthest
                                  ? std::max(perColumn, 0.0) + std::max(perRow, 0.0)
                              : lowestCorner_ == LowestCorner::Nearest
                                  ? std::min(perColumn, 0.0) + std::min(perRow, 0.0)
                                  : centreOffset;
  const TerrainModel::HeightDecoder decoder = model_.heightDecoder();
  // The running figures are kept in locals so that the loop need not store
  // them at every cell.
  bool hasTerrain = hasTerrain_;
  double least = hasTerrain ? leastClearanceFeet_ : std::numeric_limits<double>::infinity();
  double highest = hasTerrain ? highestFeet_ : -std::numeric_limits<double>::infinity();
  std::size_t leastAt = n, highestAt = n;
  double leastAlong = 0.0;
  std::int64_t noData = 0;
  for (std::size_t i = 0; i < n; ++i) {
    double centre = 0.0, lowest = 0.0;
    if (linear) {
      const double corner = firstCorner + static_cast<double>(i) * perColumn;
      centre = corner + centreOffset;
      lowest = corner + lowestOffset;
    } else {
      const double a = topEdge[i], b = topEdge[i + 1], c = bottomEdge[i], d = bottomEdge[i + 1];
      centre = (a + b + c + d) / 4.0;
      lowest = lowestCorner_ == LowestCorner::Furthest  ? std::max({a, b, c, d})
               : lowestCorner_ == LowestCorner::Nearest ? std::min({a, b, c, d})
                                                        : centre;
    }
    if (std::isnan(centre)) {
      ++noData;
      continue;
    }
    ProfileStation& station = stations_[stationOf(clampedFraction(centre))];
    const float value = values[i];
    if (!decoder.holdsHeight(value)) {
      ++noData;
      station.noData = true;
      continue;
    }
    const double terrainFeet = decoder.feet(value);
    const double along = clampedFraction(lowest);
    const double clearance = pathAltitudeFeet(fromFeet_, toFeet_, along) - terrainFeet;
    if (clearance < least) {
      least = clearance;
      leastAt = i;
      leastAlong = along;
    }
    if (terrainFeet > highest) {
      highest = terrainFeet;
      highestAt = i;
    }
    hasTerrain = true;
    if (!station.hasTerrain || terrainFeet > station.highestTerrainFeet) {
      station.highestTerrainFeet = terrainFeet;
      station.hasTerrain = true;
    }
  }
  noDataCells_ += noData;
  hasTerrain_ = hasTerrain;
  if (leastAt < n) {
    leastClearanceFeet_ = least;
    leastColumn_ = run.first + static_cast<std::int64_t>(leastAt);
    leastRow_ = run.row;
    leastAlong_ = leastAlong;
  }
  if (highestAt < n) {
    highestFeet_ = highest;
    highestColumn_ = run.first + static_cast<std::int64_t>(highestAt);
    highestRow_ = run.row;
  }
}

// Cells of a model row outside the model or in a gap of a mosaic: counted,
// and their stations marked from the fractions of the run's two end cells,
// without a coordinate transformation.
void StepScan::markNoData(std::int64_t row, std::int64_t unwrappedFirst, std::int64_t count) {
  if (count <= 0) return;
  noDataCells_ += count;
  const double centreRow = static_cast<double>(row) + 0.5;
  markStations(approximateFraction(static_cast<double>(unwrappedFirst) + 0.5, centreRow),
               approximateFraction(static_cast<double>(unwrappedFirst + count) - 0.5, centreRow));
}

// The stations between two along-track fractions (either order, not yet
// clamped) have cells without data; nothing is marked where a fraction is
// not known.
void StepScan::markStations(double lowFraction, double highFraction) {
  if (std::isnan(lowFraction) || std::isnan(highFraction)) return;
  std::size_t a = stationOf(clampedFraction(lowFraction));
  std::size_t b = stationOf(clampedFraction(highFraction));
  if (a > b) std::swap(a, b);
  ++noDataMarks_[a];
  --noDataMarks_[b + 1];
}

// The along-track fraction (not clamped) of a point given in pixel
// coordinates of a WGS 84 longitude/latitude model.
double StepScan::fractionAtPixel(double column, double row) const {
  double x = 0.0, y = 0.0;
  model_.pixelToModel(column, row, x, y);
  return alongTrackFraction(frame_, y, x);
}

// The fraction exactly in a WGS 84 longitude/latitude model, from the
// step's affine fit in any other (NaN where there is none).
double StepScan::approximateFraction(double column, double row) const {
  return model_.isWgs84LonLat() ? fractionAtPixel(column, row) : affine_.at(column, row);
}

// Along-track fractions (not clamped) of `count` points of a line of
// constant row in a model that is not WGS 84 longitude/latitude, at the
// columns firstColumn, firstColumn + 1, ... of the unbounded grid; NaN
// where a point cannot be placed on the earth.  The points are transformed
// about FRACTION_SAMPLE_FEET apart and interpolated between.
void StepScan::fractionsAlongLine(double row, std::int64_t firstColumn, std::int64_t count,
                                  double* out) {
  std::vector<std::int64_t>& samples = buffers_.samples;
  samples.clear();
  for (std::int64_t i = 0; i < count - 1; i += sampleSpacingCells_) samples.push_back(i);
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
    return;
  }
  // The fraction at each sample, then linear between samples.
  for (std::size_t k = 0; k < samples.size(); ++k) {
    out[samples[k]] = alongTrackFraction(frame_, y[k], x[k]);
  }
  for (std::size_t k = 0; k + 1 < samples.size(); ++k) {
    const std::int64_t a = samples[k];
    const std::int64_t b = samples[k + 1];
    const double perCell = (out[b] - out[a]) / static_cast<double>(b - a);
    for (std::int64_t i = a + 1; i < b; ++i) out[i] = out[a] + static_cast<double>(i - a) * perCell;
  }
}

std::size_t StepScan::stationOf(double clampedFraction) const {
  const std::size_t index =
      static_cast<std::size_t>(clampedFraction * static_cast<double>(stations_.size()));
  return std::min(index, stations_.size() - 1);
}

GeoPlace StepScan::cellCentre(std::int64_t column, std::int64_t row) const {
  double x = 0.0, y = 0.0;
  model_.pixelToModel(static_cast<double>(column) + 0.5, static_cast<double>(row) + 0.5, x, y);
  if (!model_.modelToLonLat(&x, &y, 1)) {
    return {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
  }
  return {y, wrappedDegrees(x)};
}

}  // namespace

const char* verdictText(TerrainVerdict verdict) {
  switch (verdict) {
    case TerrainVerdict::Clear: return "CLEAR";
    case TerrainVerdict::Below: return "BELOW";
    case TerrainVerdict::NoData: break;
  }
  return "NO DATA";
}

TerrainRoute terrainRouteOf(const TrackTable& table, int pointCount, bool splayOn) {
  TerrainRoute route;
  route.splayOn = splayOn;
  const int lastPoint = std::min(pointCount, MAX_POINTS);
  for (int p = 1; p <= lastPoint; ++p) {
    route.points.push_back({table(WithDecrement, TRK, p), table(WithDecrement, Elev, p),
                            table(WithDecrement, LAT, p), table(WithDecrement, LONG, p),
                            table(LeftSplay, LAT, p), table(LeftSplay, LONG, p),
                            table(RightSplay, LAT, p), table(RightSplay, LONG, p)});
  }
  return route;
}

int TerrainCheckResult::exitStatus() const {
  if (belowSteps > 0) return EXIT_ROUTE_FAILS;
  if (!fullyChecked()) return EXIT_ROUTE_NOT_FULLY_CHECKED;
  return EXIT_NORMAL;
}

TerrainCheckResult checkTerrain(const TerrainRoute& route, const TerrainRequirements& requirements,
                                TerrainModel& model) {
  TerrainCheckResult result;
  result.requirements = requirements;
  result.splayOn = route.splayOn;
  result.pointCount = static_cast<int>(route.points.size());
  const double stationFeet = stationLengthFeet(route, model);
  ScanBuffers buffers;
  for (std::size_t from = 0; from + 1 < route.points.size(); ++from) {
    TerrainStepResult stepResult;
    StepScan scan(model, buffers);
    scan.run(route, from, requirements, stationFeet, stepResult, result.profile);
    result.cellsChecked += stepResult.cells;
    switch (stepResult.verdict) {
      case TerrainVerdict::Clear: ++result.clearSteps; break;
      case TerrainVerdict::Below: ++result.belowSteps; break;
      case TerrainVerdict::NoData: ++result.noDataSteps; break;
    }
    if (stepResult.verdict == TerrainVerdict::NoData || stepResult.noDataCells > 0) {
      ++result.stepsLackingData;
    }
    if (stepResult.hasTerrain &&
        (result.decisiveStepIndex < 0 ||
         stepResult.marginFeet <
             result.steps[static_cast<std::size_t>(result.decisiveStepIndex)].marginFeet)) {
      result.decisiveStepIndex = static_cast<int>(result.steps.size());
    }
    result.steps.push_back(std::move(stepResult));
  }
  return result;
}

}  // namespace orvek
