#include "terrain/egm96_geoid.h"

#include <ogr_spatialref.h>

#include <algorithm>
#include <cmath>

#include "model/constants.h"
#include "model/run_stop.h"
#include "gdal/gdal_messages.h"

namespace orvek {

namespace {


[[noreturn]] void throwMissingGrid(const std::string& modelPath, const std::string& detail) {
  throw FileError("cannot take the model's ellipsoidal heights to the EGM96 geoid", modelPath,
                  detail, "install the Debian package proj-data (its grid egm96_15.gtx)");
}

// The nodes of one direction of the lattice: 0, every `step`, and the last.
std::vector<std::int64_t> latticeNodes(std::int64_t count, std::int64_t step) {
  std::vector<std::int64_t> nodes;
  for (std::int64_t i = 0; i < count - 1; i += step) nodes.push_back(i);
  nodes.push_back(count - 1);
  return nodes;
}

// For every index 0..count-1: the node at or before it and how far on
// towards the next (0 to 1).
struct LatticePlace {
  std::size_t node = 0;
  double fraction = 0.0;
};

std::vector<LatticePlace> latticePlaces(const std::vector<std::int64_t>& nodes,
                                        std::int64_t count) {
  std::vector<LatticePlace> places(static_cast<std::size_t>(count));
  std::size_t node = 0;
  for (std::int64_t i = 0; i < count; ++i) {
    while (node + 2 < nodes.size() && nodes[node + 1] <= i) ++node;
    const double span = nodes.size() > 1 ? double(nodes[node + 1] - nodes[node]) : 1.0;
    places[static_cast<std::size_t>(i)] = {node, double(i - nodes[node]) / span};
  }
  return places;
}

}  // namespace

struct Egm96Geoid::Transformation {
  OGRSpatialReference ellipsoidal;
  OGRSpatialReference geoid;
  std::unique_ptr<OGRCoordinateTransformation> transform;
  std::vector<double> heights;
};

Egm96Geoid::Egm96Geoid(const std::string& modelPath)
    : transformation_(std::make_unique<Transformation>()) {
  GdalMessages messages;
  Transformation& t = *transformation_;
  t.ellipsoidal.importFromEPSG(4979);
  t.geoid.SetFromUserInput("EPSG:4326+5773");
  t.ellipsoidal.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  t.geoid.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  t.transform.reset(OGRCreateCoordinateTransformation(&t.ellipsoidal, &t.geoid));
  if (!t.transform) throwMissingGrid(modelPath, messages.text("PROJ has no transformation"));
  const double lat = 0.0, lon = 0.0;
  double metres = 0.0;
  if (!heightsMetres(&lat, &lon, &metres, 1) || !(metres > EGM96_CHECK_LEAST_METRES)) {
    throwMissingGrid(modelPath, "PROJ finds no EGM96 grid and would leave the heights unchanged");
  }
}

Egm96Geoid::~Egm96Geoid() = default;

bool Egm96Geoid::heightsMetres(const double* latDeg, const double* lonDeg, double* metres,
                               std::size_t count) {
  std::vector<double> x(lonDeg, lonDeg + count);
  std::vector<double> y(latDeg, latDeg + count);
  transformation_->heights.assign(count, 0.0);
  double* z = transformation_->heights.data();
  GdalMessages quiet;
  if (!transformation_->transform->Transform(count, x.data(), y.data(), z)) return false;
  for (std::size_t i = 0; i < count; ++i) {
    // A height of 0 above the ellipsoid is -N above the geoid.
    metres[i] = -z[i];
    if (!std::isfinite(metres[i])) return false;
  }
  return true;
}

std::int64_t geoidLatticeCells(double cellSizeFeet) {
  if (!(cellSizeFeet > 0.0)) return 1;
  return std::max<std::int64_t>(
      1, static_cast<std::int64_t>(std::min(GEOID_LATTICE_FEET / cellSizeFeet, 1e6)));
}

bool geoidFeetOverWindow(Egm96Geoid& geoid, const PixelPlaces& places, std::int64_t row,
                         std::int64_t rowCount, std::int64_t column, std::int64_t columnCount,
                         std::int64_t latticeCells, std::vector<float>& feet) {
  feet.assign(static_cast<std::size_t>(std::max<std::int64_t>(0, rowCount * columnCount)), 0.0f);
  if (rowCount <= 0 || columnCount <= 0) return true;
  const std::int64_t step = std::max<std::int64_t>(1, latticeCells);
  const std::vector<std::int64_t> rowNodes = latticeNodes(rowCount, step);
  const std::vector<std::int64_t> columnNodes = latticeNodes(columnCount, step);
  const std::size_t width = columnNodes.size();
  std::vector<double> x, y;
  for (const std::int64_t r : rowNodes) {
    for (const std::int64_t c : columnNodes) {
      x.push_back(double(column + c) + 0.5);
      y.push_back(double(row + r) + 0.5);
    }
  }
  std::vector<double> nodeMetres(x.size());
  if (!places(x.data(), y.data(), x.size()) ||
      !geoid.heightsMetres(y.data(), x.data(), nodeMetres.data(), x.size())) {
    return false;
  }
  const std::vector<LatticePlace> alongRows = latticePlaces(rowNodes, rowCount);
  const std::vector<LatticePlace> alongColumns = latticePlaces(columnNodes, columnCount);
  const std::size_t nextColumn = width > 1 ? 1 : 0;
  const std::size_t nextRow = rowNodes.size() > 1 ? width : 0;
  float* out = feet.data();
  for (const LatticePlace& r : alongRows) {
    for (const LatticePlace& c : alongColumns) {
      const double* node = &nodeMetres[r.node * width + c.node];
      const double top = node[0] + c.fraction * (node[nextColumn] - node[0]);
      const double bottom =
          node[nextRow] + c.fraction * (node[nextRow + nextColumn] - node[nextRow]);
      *out++ = static_cast<float>((top + r.fraction * (bottom - top)) / METRES_PER_FOOT);
    }
  }
  return true;
}

}  // namespace orvek
