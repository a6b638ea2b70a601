#include "terrain/terrain_check.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "model/constants.h"

namespace orvek {

namespace {

// A cell touches the area when their closed squares meet; the tolerance, in
// cells, keeps a corner that lies on a cell edge in exact arithmetic from
// being lost to the rounding of the coordinate transformations.
constexpr double CELL_TOUCH_TOLERANCE = 1e-9;
// Along a model row the cell centres of a projected model are turned into
// longitude/latitude about this far apart and interpolated between: over
// 2000 ft a row of the model strays from a straight line in the step's flat
// frame by less than a centimetre.
constexpr double FRACTION_SAMPLE_FEET = 2000.0;
// Cells read from the model at once.
constexpr std::int64_t READ_CHUNK_CELLS = 1 << 15;
constexpr std::int64_t MAX_STATIONS_PER_STEP = 100000;
// An area beyond these many cells from the model is not checked (no model
// reaches that far): its step has no data.
constexpr double MAX_PIXEL_COORDINATE = 1e12;
constexpr double MAX_AREA_ROWS = 5e7;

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

struct PixelPoint {
  double column = 0.0;
  double row = 0.0;
};

struct RowSpan {
  double low = std::numeric_limits<double>::infinity();
  double high = -std::numeric_limits<double>::infinity();
  bool any() const { return low <= high; }
};

// The columns that the convex hull of the points reaches between the row
// edges top and bottom.  The hull's edges are among the segments between
// any two of its points, and every such segment lies inside the hull, so the
// extremes over all segments clipped to the strip are those of the hull; a
// hull that is a segment or a point needs no special case.
RowSpan hullSpanInRow(const std::vector<PixelPoint>& points, double top, double bottom) {
  RowSpan span;
  for (std::size_t i = 0; i < points.size(); ++i) {
    for (std::size_t j = i; j < points.size(); ++j) {
      const PixelPoint& p = points[i];
      const PixelPoint& q = points[j];
      const double upper = std::max(std::min(p.row, q.row), top);
      const double lower = std::min(std::max(p.row, q.row), bottom);
      if (upper > lower) continue;
      double a = p.column;
      double b = q.column;
      if (p.row != q.row) {
        const double slope = (q.column - p.column) / (q.row - p.row);
        a = p.column + (upper - p.row) * slope;
        b = p.column + (lower - p.row) * slope;
      }
      span.low = std::min({span.low, a, b});
      span.high = std::max({span.high, a, b});
    }
  }
  return span;
}

// First and last cell index whose closed unit square meets [low, high].
std::int64_t firstTouchedCell(double low) {
  return static_cast<std::int64_t>(std::ceil(low - CELL_TOUCH_TOLERANCE)) - 1;
}
std::int64_t lastTouchedCell(double high) {
  return static_cast<std::int64_t>(std::floor(high + CELL_TOUCH_TOLERANCE));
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

// One corner of a step's area and the point of the main path it belongs to.
struct StepCorner {
  int variant;
  int point;
};

// The corners of a step's area: the splay limits at both points, or the
// main path's two points when the splay is off.
std::vector<StepCorner> areaCorners(int step, bool splayOn) {
  const int from = step;
  const int to = step + 1;
  if (!splayOn) return {{WithDecrement, from}, {WithDecrement, to}};
  return {{LeftSplay, from}, {LeftSplay, to}, {RightSplay, to}, {RightSplay, from}};
}

// The area as drawn: the convex hull of its corners at the clearance plane
// over each, longitudes in [-180, 180).
std::vector<AreaCorner> areaOutline(const TrackTable& table,
                                    const std::vector<StepCorner>& corners, float clearanceFeet) {
  std::vector<AreaCorner> area;
  for (const StepCorner& corner : corners) {
    const double plane = double{table(WithDecrement, Elev, corner.point)} - double{clearanceFeet};
    area.push_back({table(corner.variant, LAT, corner.point),
                    table(corner.variant, LONG, corner.point), plane});
  }
  std::vector<AreaCorner> outline = convexHull(area);
  for (AreaCorner& corner : outline) corner.longitudeDeg = wrappedDegrees(corner.longitudeDeg);
  return outline;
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

class StepScan {
 public:
  StepScan(TerrainModel& model, ScanBuffers& buffers) : model_(model), buffers_(buffers) {
    const double cells = std::floor(FRACTION_SAMPLE_FEET / model.cellSizeFeet());
    if (cells > 1.0) sampleSpacingCells_ = static_cast<std::int64_t>(std::min(cells, 1e6));
  }

  void run(const TrackTable& table, int step, bool splayOn, float clearanceFeet,
           TerrainStepResult& result, std::vector<ProfileStation>& profile);

 private:
  void describeStep(const TrackTable& table, int step, TerrainStepResult& result);
  void prepareStations(const TerrainStepResult& result);
  void finishResult(float clearanceFeet, bool placed, TerrainStepResult& result) const;
  bool placeArea(const TrackTable& table, const std::vector<StepCorner>& corners);
  void scanRows();
  void splitRow(std::int64_t row, std::int64_t first, std::int64_t last);
  void splitModelColumns(std::int64_t row, std::int64_t first, std::int64_t last,
                         std::int64_t unwrapOffset);
  bool bandTakes(const std::vector<CellRun>& runs);
  void addToBand(const std::vector<CellRun>& runs);
  void checkBand();
  void checkRun(const CellRun& run, const float* values);
  void markNoData(std::int64_t row, std::int64_t unwrappedFirst, std::int64_t count);
  void fractionsAlongRow(std::int64_t row, std::int64_t unwrappedFirst, std::int64_t count,
                         double* out);
  std::size_t stationOf(double clampedFraction) const;
  GeoPlace cellCentre(std::int64_t column, std::int64_t row) const;

  TerrainModel& model_;
  ScanBuffers& buffers_;
  std::int64_t sampleSpacingCells_ = 1;
  AlongTrackFrame frame_;
  double fromTrackFeet_ = 0.0;
  double toTrackFeet_ = 0.0;
  std::vector<PixelPoint> pixels_;
  std::int64_t firstRow_ = 0;  // the rows the area touches
  std::int64_t lastRow_ = -1;
  double fromFeet_ = 0.0;
  double toFeet_ = 0.0;
  std::vector<ProfileStation> stations_;
  std::int64_t cells_ = 0;
  std::int64_t noDataCells_ = 0;
  std::int64_t bandCells_ = 0;
  bool hasTerrain_ = false;
  double highestFeet_ = 0.0;
  double leastClearanceFeet_ = 0.0;
  std::int64_t highestColumn_ = 0, highestRow_ = 0;
  std::int64_t leastColumn_ = 0, leastRow_ = 0;
  double leastAlong_ = 0.0;  // the clamped along-track fraction of that cell
};

void StepScan::run(const TrackTable& table, int step, bool splayOn, float clearanceFeet,
                   TerrainStepResult& result, std::vector<ProfileStation>& profile) {
  const std::vector<StepCorner> corners = areaCorners(step, splayOn);
  describeStep(table, step, result);
  result.area = areaOutline(table, corners, clearanceFeet);
  prepareStations(result);
  const bool placed = placeArea(table, corners);
  if (placed) scanRows();
  finishResult(clearanceFeet, placed, result);
  if (!placed) {
    for (ProfileStation& station : stations_) station.noData = true;
  }
  profile.insert(profile.end(), stations_.begin(), stations_.end());
}

// The points, distances and path altitudes of the step, and its flat frame.
void StepScan::describeStep(const TrackTable& table, int step, TerrainStepResult& result) {
  const int from = step;
  const int to = step + 1;
  result.step = step;
  result.fromPoint = from;
  result.toPoint = to;
  fromTrackFeet_ = table(WithDecrement, TRK, from);
  toTrackFeet_ = table(WithDecrement, TRK, to);
  result.fromNm = fromTrackFeet_ / FEET_PER_NAUTICAL_MILE;
  result.toNm = toTrackFeet_ / FEET_PER_NAUTICAL_MILE;
  fromFeet_ = table(WithDecrement, Elev, from);
  toFeet_ = table(WithDecrement, Elev, to);
  result.pathFeetFrom = fromFeet_;
  result.pathFeetTo = toFeet_;
  frame_ = alongTrackFrame(table(WithDecrement, LAT, from), table(WithDecrement, LONG, from),
                           table(WithDecrement, LAT, to), table(WithDecrement, LONG, to));
}

// Stations about one cell long along the step, each with the path altitude
// at its middle.
void StepScan::prepareStations(const TerrainStepResult& result) {
  const double stepFeet = std::fabs(toTrackFeet_ - fromTrackFeet_);
  const double cellFeet = model_.cellSizeFeet();
  double stationCount = cellFeet > 0.0 ? std::ceil(stepFeet / cellFeet) : 1.0;
  if (!(stationCount >= 1.0)) stationCount = 1.0;
  stationCount = std::min(stationCount, static_cast<double>(MAX_STATIONS_PER_STEP));
  stations_.assign(static_cast<std::size_t>(stationCount), ProfileStation{});
  for (std::size_t s = 0; s < stations_.size(); ++s) {
    const double middle = (static_cast<double>(s) + 0.5) / stationCount;
    stations_[s].step = result.step;
    stations_[s].distanceNm =
        (fromTrackFeet_ + middle * (toTrackFeet_ - fromTrackFeet_)) / FEET_PER_NAUTICAL_MILE;
    stations_[s].pathFeet = pathAltitudeFeet(fromFeet_, toFeet_, middle);
  }
}

// The figures the scan found, and the verdict.
void StepScan::finishResult(float clearanceFeet, bool placed, TerrainStepResult& result) const {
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
    result.marginFeet = leastClearanceFeet_ - double{clearanceFeet};
  }
  if (hasTerrain_ && leastClearanceFeet_ < double{clearanceFeet}) {
    result.verdict = TerrainVerdict::Below;
  } else if (!placed || noDataCells_ > 0 || !hasTerrain_) {
    result.verdict = TerrainVerdict::NoData;
  } else {
    result.verdict = TerrainVerdict::Clear;
  }
}

// The corners in the model's pixel coordinates; for a geographic model the
// longitudes are taken around the first corner and brought by whole turns
// into the model's longitude range.  False when the area cannot be placed
// (a corner off the earth or beyond the model's coordinates).
bool StepScan::placeArea(const TrackTable& table, const std::vector<StepCorner>& corners) {
  const std::size_t n = corners.size();
  std::vector<double> x(n), y(n);
  for (std::size_t i = 0; i < n; ++i) {
    x[i] = table(corners[i].variant, LONG, corners[i].point);
    y[i] = table(corners[i].variant, LAT, corners[i].point);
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
  double top = pixels_[0].row;
  double bottom = pixels_[0].row;
  for (const PixelPoint& p : pixels_) {
    top = std::min(top, p.row);
    bottom = std::max(bottom, p.row);
  }
  firstRow_ = firstTouchedCell(top);
  lastRow_ = lastTouchedCell(bottom);
  return static_cast<double>(lastRow_ - firstRow_) <= MAX_AREA_ROWS;
}

void StepScan::scanRows() {
  const std::int64_t firstRow = firstRow_;
  const std::int64_t lastRow = lastRow_;
  buffers_.band.clear();
  buffers_.windows.clear();
  bandCells_ = 0;
  for (std::int64_t row = firstRow; row <= lastRow; ++row) {
    const double edge = static_cast<double>(row);
    const RowSpan span = hullSpanInRow(pixels_, edge - CELL_TOUCH_TOLERANCE,
                                       edge + 1.0 + CELL_TOUCH_TOLERANCE);
    if (!span.any()) continue;
    splitRow(row, firstTouchedCell(span.low), lastTouchedCell(span.high));
    if (!bandTakes(buffers_.row)) checkBand();
    addToBand(buffers_.row);
  }
  checkBand();
}

// Cells first..last of a row of the unbounded grid that continues the
// model's cells on every side: those without data are counted at once,
// the runs with data go into buffers_.row.
void StepScan::splitRow(std::int64_t row, std::int64_t first, std::int64_t last) {
  buffers_.row.clear();
  cells_ += last - first + 1;
  if (row < 0 || row >= model_.rows()) {
    markNoData(row, first, last - first + 1);
    return;
  }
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

void StepScan::checkRun(const CellRun& run, const float* values) {
  const std::size_t n = static_cast<std::size_t>(run.count);
  if (buffers_.fractions.size() < n) buffers_.fractions.resize(n);
  double* fractions = buffers_.fractions.data();
  // In a WGS 84 longitude/latitude model the fraction changes by the same
  // amount from cell to cell along the run: only its ends are needed.
  const bool linear = model_.isWgs84LonLat() && n > 1;
  const std::int64_t unwrappedFirst = run.first + run.unwrapOffset;
  double firstFraction = 0.0;
  double fractionPerCell = 0.0;
  if (linear) {
    double lastFraction = 0.0;
    fractionsAlongRow(run.row, unwrappedFirst, 1, &firstFraction);
    fractionsAlongRow(run.row, unwrappedFirst + run.count - 1, 1, &lastFraction);
    fractionPerCell = (lastFraction - firstFraction) / static_cast<double>(n - 1);
  } else {
    fractionsAlongRow(run.row, unwrappedFirst, run.count, fractions);
  }
  const TerrainModel::HeightDecoder decoder = model_.heightDecoder();
  // The running figures are kept in locals so that the loop need not store
  // them at every cell.
  bool hasTerrain = hasTerrain_;
  double least = hasTerrain ? leastClearanceFeet_ : std::numeric_limits<double>::infinity();
  double highest = hasTerrain ? highestFeet_ : -std::numeric_limits<double>::infinity();
  std::size_t leastAt = n, highestAt = n;
  std::int64_t noData = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double fraction =
        linear ? firstFraction + static_cast<double>(i) * fractionPerCell : fractions[i];
    if (std::isnan(fraction)) {
      ++noData;
      continue;
    }
    const double along = clampedFraction(fraction);
    ProfileStation& station = stations_[stationOf(along)];
    const float value = values[i];
    if (!decoder.holdsHeight(value)) {
      ++noData;
      station.noData = true;
      continue;
    }
    const double terrainFeet = decoder.feet(value);
    const double clearance = pathAltitudeFeet(fromFeet_, toFeet_, along) - terrainFeet;
    if (clearance < least) {
      least = clearance;
      leastAt = i;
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
    leastAlong_ = clampedFraction(
        linear ? firstFraction + static_cast<double>(leastAt) * fractionPerCell : fractions[leastAt]);
  }
  if (highestAt < n) {
    highestFeet_ = highest;
    highestColumn_ = run.first + static_cast<std::int64_t>(highestAt);
    highestRow_ = run.row;
  }
}

// Cells outside the model or in a gap of a mosaic.
void StepScan::markNoData(std::int64_t row, std::int64_t unwrappedFirst, std::int64_t count) {
  if (count <= 0) return;
  noDataCells_ += count;
  double ends[2];
  const std::int64_t last = unwrappedFirst + count - 1;
  fractionsAlongRow(row, unwrappedFirst, 1, &ends[0]);
  fractionsAlongRow(row, last, 1, &ends[1]);
  if (std::isnan(ends[0]) || std::isnan(ends[1])) return;
  std::size_t a = stationOf(clampedFraction(ends[0]));
  std::size_t b = stationOf(clampedFraction(ends[1]));
  if (a > b) std::swap(a, b);
  for (std::size_t s = a; s <= b; ++s) stations_[s].noData = true;
}

// Along-track fractions (not clamped) of `count` cell centres of a row,
// from column unwrappedFirst of the unbounded grid on; NaN where the centre
// cannot be placed on the earth.  In a WGS 84 longitude/latitude model the
// fraction changes linearly along a row; otherwise centres are transformed
// about FRACTION_SAMPLE_FEET apart and interpolated between.
void StepScan::fractionsAlongRow(std::int64_t row, std::int64_t unwrappedFirst,
                                 std::int64_t count, double* out) {
  const std::int64_t spacing =
      model_.isWgs84LonLat() ? std::max<std::int64_t>(count - 1, 1) : sampleSpacingCells_;
  std::vector<std::int64_t>& samples = buffers_.samples;
  samples.clear();
  for (std::int64_t i = 0; i < count - 1; i += spacing) samples.push_back(i);
  samples.push_back(count - 1);
  std::vector<double>& x = buffers_.sampleX;
  std::vector<double>& y = buffers_.sampleY;
  x.resize(samples.size());
  y.resize(samples.size());
  const double centreRow = static_cast<double>(row) + 0.5;
  for (std::size_t k = 0; k < samples.size(); ++k) {
    model_.pixelToModel(static_cast<double>(unwrappedFirst + samples[k]) + 0.5, centreRow, x[k],
                        y[k]);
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

TerrainCheckResult checkTerrain(const TrackTable& table, int pointCount, bool splayOn,
                                float clearanceFeet, TerrainModel& model) {
  TerrainCheckResult result;
  result.clearanceFeet = clearanceFeet;
  result.splayOn = splayOn;
  ScanBuffers buffers;
  const int lastPoint = std::min(pointCount, MAX_POINTS);
  for (int step = 1; step + 1 <= lastPoint; ++step) {
    TerrainStepResult stepResult;
    StepScan scan(model, buffers);
    scan.run(table, step, splayOn, clearanceFeet, stepResult, result.profile);
    result.cellsChecked += stepResult.cells;
    switch (stepResult.verdict) {
      case TerrainVerdict::Clear: ++result.clearSteps; break;
      case TerrainVerdict::Below: ++result.belowSteps; break;
      case TerrainVerdict::NoData: ++result.noDataSteps; break;
    }
    if (stepResult.hasTerrain &&
        (result.leastStepIndex < 0 ||
         stepResult.leastClearanceFeet <
             result.steps[static_cast<std::size_t>(result.leastStepIndex)].leastClearanceFeet)) {
      result.leastStepIndex = static_cast<int>(result.steps.size());
    }
    result.steps.push_back(std::move(stepResult));
  }
  return result;
}

}  // namespace orvek
