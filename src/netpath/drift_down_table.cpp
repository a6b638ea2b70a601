#include "netpath/drift_down_table.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <tuple>

#include "model/run_stop.h"
#include "text/file_digest.h"
#include "text/input_file.h"
#include "text/number_text.h"
#include "text/visible_text.h"

namespace orvek {

namespace {

constexpr const char* TABLE_ADVICE =
    "A drift-down table holds the columns weight_kg or weight_lb, isa_dev_c, "
    "pressure_altitude_ft, gross_gradient_pct or net_gradient_pct, tas_kt and optionally "
    "configuration.";

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

// The fields of one record as RFC 4180 writes them: separated by commas, a
// field between quotation marks may hold commas and doubled quotation
// marks.  Empty when a quotation mark is not closed on the line or text
// follows a closing one.
std::optional<std::vector<std::string>> csvFieldsOf(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t i = 0;
  while (true) {
    std::string field;
    if (i < line.size() && line[i] == '"') {
      ++i;
      while (true) {
        if (i >= line.size()) return std::nullopt;
        if (line[i] == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field += line[i++];
      }
      if (i < line.size() && line[i] != ',') return std::nullopt;
    } else {
      const std::size_t comma = line.find(',', i);
      const std::size_t end = comma == std::string_view::npos ? line.size() : comma;
      field = std::string(trimmed(line.substr(i, end - i)));
      i = end;
    }
    fields.push_back(field);
    if (i >= line.size()) break;
    ++i;  // the comma
  }
  return fields;
}

// The whole field as a number (a leading '+' allowed).
std::optional<double> numberIn(std::string_view field) {
  field = trimmed(field);
  if (!field.empty() && field.front() == '+') field.remove_prefix(1);
  double value = 0.0;
  const std::from_chars_result read =
      std::from_chars(field.data(), field.data() + field.size(), value);
  if (field.empty() || read.ec != std::errc() || read.ptr != field.data() + field.size()) {
    return std::nullopt;
  }
  return value;
}

enum Column { Configuration, Weight, Isa, Altitude, Gradient, Tas, COLUMN_COUNT };

struct Header {
  int index[COLUMN_COUNT] = {-1, -1, -1, -1, -1, -1};
  std::size_t fieldCount = 0;
  WeightUnit weightUnit = WeightUnit::Kilograms;
  GradientKind gradientKind = GradientKind::Net;
};

class TableReader {
 public:
  TableReader(const RunFolder& folder, const std::string& name)
      : file_(folder, name), path_(visibleText(file_.fullPath())) {}

  DriftDownTable table() {
    DriftDownTable table;
    std::string line;
    bool headerRead = false;
    while (file_.nextLine(line)) {
      const std::string_view text = trimmed(line);
      if (text.empty() || text.front() == '#') continue;
      const std::optional<std::vector<std::string>> fields = csvFieldsOf(text);
      if (!fields) fail("a quotation mark is not closed, or text follows a closing one");
      if (!headerRead) {
        readHeader(*fields);
        headerRead = true;
        continue;
      }
      table.rows.push_back(rowOf(*fields));
    }
    if (!headerRead) failWhole("no header row");
    if (table.rows.empty()) failWhole("no rows after the header");
    table.weightUnit = header_.weightUnit;
    table.gradientKind = header_.gradientKind;
    table.hasConfiguration = header_.index[Configuration] >= 0;
    checkUnique(table.rows);
    checkFullGrid(table.rows);
    return table;
  }

 private:
  [[noreturn]] void fail(const std::string& what) const {
    throw FileError(DRIFT_DOWN_TABLE_ERROR, path_, "line " + std::to_string(file_.lineNumber()) + ": " + what,
                    TABLE_ADVICE);
  }
  [[noreturn]] void failWhole(const std::string& what) const {
    throw FileError(DRIFT_DOWN_TABLE_ERROR, path_, what, TABLE_ADVICE);
  }

  void takeColumn(Column column, std::size_t at, const std::string& name) {
    if (header_.index[column] >= 0) {
      fail("the columns '" + visibleText(name) + "' and '" + names_[column] +
           "' give the same value; keep one");
    }
    header_.index[column] = static_cast<int>(at);
    names_[column] = name;
  }

  void readHeader(const std::vector<std::string>& fields) {
    header_.fieldCount = fields.size();
    for (std::size_t at = 0; at < fields.size(); ++at) {
      const std::string& name = fields[at];
      if (name == "configuration") {
        takeColumn(Configuration, at, name);
      } else if (name == "weight_kg" || name == "weight_lb") {
        takeColumn(Weight, at, name);
        header_.weightUnit = name == "weight_kg" ? WeightUnit::Kilograms : WeightUnit::Pounds;
      } else if (name == "isa_dev_c") {
        takeColumn(Isa, at, name);
      } else if (name == "pressure_altitude_ft") {
        takeColumn(Altitude, at, name);
      } else if (name == "gross_gradient_pct" || name == "net_gradient_pct") {
        takeColumn(Gradient, at, name);
        header_.gradientKind =
            name == "net_gradient_pct" ? GradientKind::Net : GradientKind::Gross;
      } else if (name == "tas_kt") {
        takeColumn(Tas, at, name);
      } else {
        fail("unknown column '" + visibleText(name) + "'");
      }
    }
    const std::pair<Column, const char*> required[] = {
        {Weight, "weight_kg or weight_lb"},
        {Isa, "isa_dev_c"},
        {Altitude, "pressure_altitude_ft"},
        {Gradient, "gross_gradient_pct or net_gradient_pct"},
        {Tas, "tas_kt"}};
    for (const auto& [column, name] : required) {
      if (header_.index[column] < 0) fail(std::string("the header has no column ") + name);
    }
  }

  double valueOf(const std::vector<std::string>& fields, Column column) const {
    const std::string& field = fields[static_cast<std::size_t>(header_.index[column])];
    const std::string& name = names_[column];
    if (trimmed(field).empty()) fail("no value in the column " + name);
    const std::optional<double> value = numberIn(field);
    if (!value) fail(name + " '" + visibleText(field) + "' is not a number");
    if (!std::isfinite(*value)) fail(name + " '" + visibleText(field) + "' is not a finite number");
    return *value;
  }

  DriftDownRow rowOf(const std::vector<std::string>& fields) const {
    if (fields.size() != header_.fieldCount) {
      fail(std::to_string(fields.size()) + " fields where the header names " +
           std::to_string(header_.fieldCount));
    }
    DriftDownRow row;
    row.line = file_.lineNumber();
    if (header_.index[Configuration] >= 0) {
      row.configuration = fields[static_cast<std::size_t>(header_.index[Configuration])];
      if (row.configuration.empty()) fail("no value in the column configuration");
    }
    row.weight = valueOf(fields, Weight);
    row.isaDeviationC = valueOf(fields, Isa);
    row.pressureAltitudeFt = valueOf(fields, Altitude);
    row.gradientPct = valueOf(fields, Gradient);
    row.tasKt = valueOf(fields, Tas);
    if (!(row.weight > 0.0)) {
      fail(names_[Weight] + " " + significantText(row.weight, 6) + " is not greater than 0");
    }
    if (!(row.tasKt > 0.0)) fail("tas_kt " + significantText(row.tasKt, 6) + " is not greater than 0");
    return row;
  }

  void checkUnique(const std::vector<DriftDownRow>& rows) const {
    std::map<std::tuple<std::string, double, double, double>, int> seen;
    for (const DriftDownRow& row : rows) {
      const auto key =
          std::make_tuple(row.configuration, row.weight, row.isaDeviationC, row.pressureAltitudeFt);
      const auto [at, inserted] = seen.emplace(key, row.line);
      if (!inserted) {
        throw FileError(DRIFT_DOWN_TABLE_ERROR, path_,
                        "line " + std::to_string(row.line) + ": the same table point as line " +
                            std::to_string(at->second) + pointText(row),
                        TABLE_ADVICE);
      }
    }
  }

  std::string pointText(const DriftDownRow& row) const {
    std::string text = " (";
    if (!row.configuration.empty()) text += "'" + visibleText(row.configuration) + "', ";
    return text + pairText(row.weight, row.isaDeviationC) + ", " +
           significantText(row.pressureAltitudeFt, 6) + " ft)";
  }

  std::string pairText(double weight, double isa) const {
    return significantText(weight, 6) + " " + weightUnitText(header_.weightUnit) + ", ISA " +
           signedSignificantText(isa, 6);
  }

  // Each configuration's weights with each of its ISA deviations, each pair
  // with two altitudes or more.
  void checkFullGrid(const std::vector<DriftDownRow>& rows) const {
    struct Pair {
      int altitudes = 0;
      int firstLine = 0;
    };
    std::map<std::string, std::map<std::pair<double, double>, Pair>> pairs;
    std::map<std::string, std::set<double>> weights, isas;
    for (const DriftDownRow& row : rows) {
      Pair& pair = pairs[row.configuration][{row.weight, row.isaDeviationC}];
      if (pair.altitudes++ == 0) pair.firstLine = row.line;
      weights[row.configuration].insert(row.weight);
      isas[row.configuration].insert(row.isaDeviationC);
    }
    for (const auto& [configuration, ofConfiguration] : pairs) {
      const std::string where =
          configuration.empty() ? std::string() : " of the configuration '" + visibleText(configuration) + "'";
      for (const double weight : weights[configuration]) {
        for (const double isa : isas[configuration]) {
          const auto found = ofConfiguration.find({weight, isa});
          if (found == ofConfiguration.end()) {
            failWhole("the pair " + pairText(weight, isa) + where +
                      " is missing: the table must give every weight with every ISA deviation");
          }
          if (found->second.altitudes < 2) {
            failWhole("the pair " + pairText(weight, isa) + where + " (line " +
                      std::to_string(found->second.firstLine) +
                      ") has a single altitude: each pair needs two or more");
          }
        }
      }
    }
  }

  InputTextFile file_;
  std::string path_;
  Header header_;
  std::string names_[COLUMN_COUNT];
};

}  // namespace

const char* weightUnitText(WeightUnit unit) { return unit == WeightUnit::Kilograms ? "kg" : "lb"; }

DriftDownTable readDriftDownTable(const RunFolder& folder, const std::string& name) {
  DriftDownTable table;
  {
    TableReader reader(folder, name);
    table = reader.table();
  }
  table.fullPath = folder.fullPath(name);
  table.sha256 = sha256OfFile(folder, name);
  return table;
}

}  // namespace orvek
