// The cells of a step's area: the rows inside the model gathered into
// bands, each band's windows read from the model at once, and every cell
// with data checked against the path at its lowest over the cell.
#include <algorithm>
#include <cmath>
#include <limits>

#include "model/constants.h"
#include "terrain/step_scan.h"

namespace orvek::terrain_scan {

// The rows inside the model one by one; those above and below it, which
// hold no data, counted in closed form.
void StepScan::scanRows() {
  const std::int64_t firstInside = std::max<std::int64_t>(firstRow_, 0);
  const std::int64_t lastInside = std::min(lastRow_, model_.rows() - 1);
  buffers_.band.clear();
  buffers_.windows.clear();
  bandCells_ = 0;
  for (std::int64_t row = firstInside; row <= lastInside; ++row) {
    buffers_.row.clear();
    if (pieces_.empty()) {
      std::int64_t first = 0, last = -1;
      if (!touchedCellsOfRow(pixels_, row, first, last)) continue;
      splitRow(row, first, last);
    } else {
      corridorRowRanges(row, buffers_.ranges);
      if (buffers_.ranges.empty()) continue;
      for (const ColumnInterval& range : buffers_.ranges) splitRow(row, range.first, range.last);
    }
    if (!bandTakes(buffers_.row)) checkBand();
    addToBand(buffers_.row);
  }
  checkBand();
  countRowsOutsideModel(firstRow_, std::min<std::int64_t>(lastRow_, -1));
  countRowsOutsideModel(std::max(firstRow_, model_.rows()), lastRow_);
}

void StepScan::countRowsOutsideModel(std::int64_t firstRow, std::int64_t lastRow) {
  if (firstRow > lastRow) return;
  if (pieces_.size() > 1) {
    countCorridorRowsOutsideModel(firstRow, lastRow);
    return;
  }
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
// counted at once, the runs with data added to buffers_.row.
void StepScan::splitRow(std::int64_t row, std::int64_t first, std::int64_t last) {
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

namespace {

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

}  // namespace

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
  const bool toGeoid = model_.convertsHeights();
  if (toGeoid && buffers_.geoid.size() < total) buffers_.geoid.resize(total);
  for (const BandWindow& window : buffers_.windows) {
    const std::int64_t rows = window.lastRow - window.firstRow + 1;
    const std::int64_t columns = window.lastColumn - window.firstColumn + 1;
    model_.readWindow(window.firstRow, rows, window.firstColumn, columns,
                      buffers_.values.data() + window.start);
    if (!toGeoid) continue;
    model_.readGeoidFeet(window.firstRow, rows, window.firstColumn, columns,
                         buffers_.geoidWindow);
    std::copy(buffers_.geoidWindow.begin(), buffers_.geoidWindow.end(),
              buffers_.geoid.begin() + static_cast<std::ptrdiff_t>(window.start));
  }
  fitPositions();
  for (const CellRun& run : buffers_.band) {
    const auto found =
        std::find_if(buffers_.windows.begin(), buffers_.windows.end(),
                     [&](const BandWindow& w) { return w.unwrapOffset == run.unwrapOffset; });
    const BandWindow& window = *found;
    const PositionFit& fit = buffers_.fits[static_cast<std::size_t>(found - buffers_.windows.begin())];
    const std::int64_t width = window.lastColumn - window.firstColumn + 1;
    const std::size_t at = window.start + static_cast<std::size_t>(
                                              (run.row - window.firstRow) * width +
                                              (run.first - window.firstColumn));
    checkRun(run, fit, buffers_.values.data() + at,
             toGeoid ? buffers_.geoid.data() + at : nullptr);
  }
  buffers_.band.clear();
  buffers_.windows.clear();
  bandCells_ = 0;
}

// The along-track positions over each window of the band, fitted where
// that asks fewer exact ones than the runs would (three rows or more).
void StepScan::fitPositions() {
  buffers_.fits.assign(buffers_.windows.size(), PositionFit{});
  if (!model_.isWgs84LonLat()) return;
  for (std::size_t k = 0; k < buffers_.windows.size(); ++k) {
    const BandWindow& window = buffers_.windows[k];
    if (window.lastRow - window.firstRow + 1 < MIN_FITTED_ROWS) continue;
    const double offset = static_cast<double>(window.unwrapOffset);
    buffers_.fits[k] = PositionFit::fitted(
        static_cast<double>(window.firstColumn) + offset, static_cast<double>(window.firstRow),
        static_cast<double>(window.lastColumn + 1) + offset,
        static_cast<double>(window.lastRow + 1), segment_.lengthMetres,
        [this](double column, double row) { return positionAtPixel(column, row); });
  }
}

// The along-track fractions of the corners of a run's cells, and their
// bound.  In a WGS 84 longitude/latitude model the position is nearly
// affine in the pixel coordinates over a run: where it bends by little
// enough (RUN_BEND_METRES), it changes by the same amount from cell to cell
// and from one row edge to the next, and only its value at the run's first
// corner and those two changes are needed, the bend added to the bound.
// Elsewhere the corners along the run's top and bottom edges are taken one
// by one, exactly at pieces' ends and affine between them.
StepScan::RunCorners StepScan::runCorners(const CellRun& run, const PositionFit& fit) {
  RunCorners corners;
  const std::size_t n = static_cast<std::size_t>(run.count);
  const std::int64_t firstEdge = run.first + run.unwrapOffset;
  const double top = static_cast<double>(run.row);
  std::int64_t spacingCells = sampleSpacingCells_;
  double pieceMetres = static_cast<double>(sampleSpacingCells_) * model_.cellSizeFeet() * METRES_PER_FOOT;
  if (model_.isWgs84LonLat()) {
    const auto positionAtCorner = [&](double column, double row) {
      return fit.valid() ? fit.at(column, row) : positionAtPixel(column, row);
    };
    // Affine when the positions bend little over the run: the bend of a
    // quadratic at its middle is the most it leaves an affine one, twice
    // over, and the change of the step from row edge to row edge along the
    // run is found at its far end.
    const double first = static_cast<double>(firstEdge);
    const double end = static_cast<double>(firstEdge + run.count);
    const AlongTrackPosition start = positionAtCorner(first, top);
    const AlongTrackPosition last = positionAtCorner(end, top);
    const AlongTrackPosition middle = positionAtCorner((first + end) / 2.0, top);
    const AlongTrackPosition below = positionAtCorner(first, top + 1.0);
    const AlongTrackPosition belowLast = positionAtCorner(end, top + 1.0);
    const double bend = std::fabs(middle.fraction - (start.fraction + last.fraction) / 2.0);
    const double twist =
        std::fabs(belowLast.fraction - (last.fraction + below.fraction - start.fraction));
    const double allowed =
        segment_.lengthMetres > 0.0 ? RUN_BEND_METRES / segment_.lengthMetres : 1.0;
    if (2.0 * bend + twist <= allowed) {
      corners.linear = true;
      corners.firstCorner = start.fraction;
      corners.perColumn = (last.fraction - start.fraction) / static_cast<double>(n);
      corners.perRow = below.fraction - start.fraction;
      corners.boundFraction =
          2.0 * bend + twist +
          std::max({start.boundFraction, last.boundFraction, middle.boundFraction,
                    below.boundFraction, belowLast.boundFraction});
    } else {
      // Pieces each of whose bends, which shrink with the square of their
      // length, is at most a quarter of RUN_BEND_METRES; taken twice over.
      const double pieces = std::max(1.0, std::ceil(std::sqrt(4.0 * bend / allowed)));
      spacingCells = std::max<std::int64_t>(
          1, static_cast<std::int64_t>(static_cast<double>(run.count) / pieces));
      pieceMetres = 0.0;
      corners.boundFraction = 2.0 * bend / (pieces * pieces);
    }
  }
  if (!corners.linear) {
    if (buffers_.fractions.size() < 2 * (n + 1)) buffers_.fractions.resize(2 * (n + 1));
    double* edges = buffers_.fractions.data();
    const double topBound = fractionsAlongLine(top, firstEdge, run.count + 1, spacingCells, edges);
    const double bottomBound =
        fractionsAlongLine(top + 1.0, firstEdge, run.count + 1, spacingCells, edges + n + 1);
    corners.topEdge = edges;
    corners.bottomEdge = edges + n + 1;
    corners.boundFraction += std::max(topBound, bottomBound);
    if (pieceMetres > 0.0) corners.boundFraction += sampledBoundFraction(pieceMetres);
  }
  corners.centreOffset = (corners.perColumn + corners.perRow) / 2.0;
  corners.lowestOffset =
      lowestCorner_ == LowestCorner::Furthest
          ? std::max(corners.perColumn, 0.0) + std::max(corners.perRow, 0.0) +
                corners.boundFraction
      : lowestCorner_ == LowestCorner::Nearest
          ? std::min(corners.perColumn, 0.0) + std::min(corners.perRow, 0.0) -
                corners.boundFraction
          : corners.centreOffset;
  return corners;
}

// The fractions of cell i of the run at its centre and where the path is
// lowest over it.
void StepScan::cellFractions(const RunCorners& corners, std::size_t i, double& centre,
                             double& lowest) const {
  if (corners.linear) {
    const double corner = corners.firstCorner + static_cast<double>(i) * corners.perColumn;
    centre = corner + corners.centreOffset;
    lowest = corner + corners.lowestOffset;
    return;
  }
  const double a = corners.topEdge[i], b = corners.topEdge[i + 1];
  const double c = corners.bottomEdge[i], d = corners.bottomEdge[i + 1];
  centre = (a + b + c + d) / 4.0;
  lowest = lowestCorner_ == LowestCorner::Furthest  ? std::max({a, b, c, d}) + corners.boundFraction
           : lowestCorner_ == LowestCorner::Nearest ? std::min({a, b, c, d}) - corners.boundFraction
                                                    : centre;
}

// The cells of a run against the path at its lowest over each: the
// along-track fractions of each cell's four corners, the furthest, the
// nearest or the centre as the step descends, climbs or is level.  The
// model's error is added to every height before its clearance is taken;
// the heights of an ellipsoidal model are taken to the geoid first.
void StepScan::checkRun(const CellRun& run, const PositionFit& fit, const float* values,
                        const float* geoidFeet) {
  const std::size_t n = static_cast<std::size_t>(run.count);
  const RunCorners corners = runCorners(run, fit);
  const TerrainModel::HeightDecoder decoder = model_.heightDecoder();
  const double errorFeet = terrainErrorFeet_;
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
    cellFractions(corners, i, centre, lowest);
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
    double terrainFeet = decoder.feet(value);
    if (geoidFeet) terrainFeet -= double{geoidFeet[i]};
    const double along = clampedFraction(lowest);
    const double clearance =
        pathAltitudeFeet(fromFeet_, toFeet_, along) - (terrainFeet + errorFeet);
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

}  // namespace orvek::terrain_scan
