// The aircraft's drift-down performance of --drift-down: a CSV table of the
// climb gradient it holds with one engine inoperative, and its true
// airspeed, against weight, temperature deviation from the standard
// atmosphere, pressure altitude and, optionally, configuration (anti-ice
// on or off, say), as flight manuals publish it.
#pragma once

#include <string>
#include <vector>

#include "text/file_path.h"

namespace orvek {

// What a fault of the drift-down table, or of the grid made from it, is
// reported as.
inline constexpr const char* DRIFT_DOWN_TABLE_ERROR = "error in the drift-down table";

enum class WeightUnit { Kilograms, Pounds };
// Gross gradients are what the aircraft achieves; net ones are the gross
// less the margin the operating rules take off for the number of engines.
enum class GradientKind { Net, Gross };

struct DriftDownRow {
  std::string configuration;  // empty without the column
  double weight = 0.0;        // in the table's unit
  double isaDeviationC = 0.0;
  double pressureAltitudeFt = 0.0;
  double gradientPct = 0.0;  // net or gross, as the table holds it
  double tasKt = 0.0;
  int line = 0;  // where the file holds it
};

struct DriftDownTable {
  std::string fullPath;
  std::string sha256;  // of the file's bytes
  WeightUnit weightUnit = WeightUnit::Kilograms;
  GradientKind gradientKind = GradientKind::Net;
  bool hasConfiguration = false;
  std::vector<DriftDownRow> rows;  // in the file's order
};

// "kg" or "lb".
const char* weightUnitText(WeightUnit unit);

// Reads the table, its name taken in `folder`; the file must be a regular
// file.  RFC 4180: a header row of column names, in any order
// (weight_kg or weight_lb, isa_dev_c, pressure_altitude_ft,
// gross_gradient_pct or net_gradient_pct, tas_kt, optional configuration),
// then one row per table point; blank lines and lines starting with '#'
// are skipped.  The rows must form a full grid: for each configuration
// every weight with every ISA deviation of that configuration, each pair
// with at least two altitudes.  Throws FileError naming the file, the line
// (or the pair) and what is wrong.
DriftDownTable readDriftDownTable(const RunFolder& folder, const std::string& name);

}  // namespace orvek
