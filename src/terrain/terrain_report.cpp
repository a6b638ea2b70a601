#include "terrain/terrain_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "model/constants.h"
#include "kml/kml_styles.h"
#include "model/track_table.h"
#include "terrain/obstacle_report.h"
#include "terrain/terrain_kml_obstacles.h"
#include "terrain/terrain_report_obstacles.h"
#include "text/csv_text.h"
#include "text/number_text.h"
#include "text/output_file.h"
#include "text/plain_text.h"
#include "text/temporary_names.h"
#include "settings/terrain_setting_text.h"
#include "text/visible_text.h"
#include "text/xml_text.h"
#include "text/table_header.h"

namespace orvek {

namespace {

std::string integerText(std::int64_t value) { return std::to_string(value); }

std::string rightAligned(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// A least clearance or a margin: rounded down to its one decimal.
std::string unsafeSideText(double feet) { return decimalTextRoundedDown(feet, 1); }


// A requirement: rounded up to its one decimal.
std::string requiredText(double feet) { return decimalTextRoundedUp(feet, 1); }

std::string placeText(const GeoPlace& place) {
  return "latitude " + decimalText(place.latitudeDeg, 6) + ", longitude " +
         decimalText(place.longitudeDeg, 6);
}

// The fields of one step, as both the CSV and the table give them: the
// highest terrain where some cell held a height, the least clearance where
// a cell or an obstacle gave one.
std::vector<std::string> stepFields(const TerrainStepResult& step) {
  const bool terrain = step.hasTerrain;
  const bool least = step.hasLeast;
  auto ifTerrain = [terrain](double value, int decimals) {
    return terrain ? decimalText(value, decimals) : std::string();
  };
  auto ifLeast = [least](double value, int decimals) {
    return least ? decimalText(value, decimals) : std::string();
  };
  auto ifLeastRoundedDown = [least](double value) {
    return least ? unsafeSideText(value) : std::string();
  };
  return {integerText(step.step),
          integerText(step.fromPoint),
          integerText(step.toPoint),
          decimalText(step.fromNm, 3),
          decimalText(step.toNm, 3),
          decimalText(step.pathFeetFrom, 1),
          decimalText(step.pathFeetTo, 1),
          ifTerrain(step.highestTerrainFeet, 1),
          ifTerrain(step.highestPlace.latitudeDeg, 6),
          ifTerrain(step.highestPlace.longitudeDeg, 6),
          ifLeastRoundedDown(step.leastClearanceFeet),
          ifLeast(step.leastPlace.latitudeDeg, 6),
          ifLeast(step.leastPlace.longitudeDeg, 6),
          requiredText(step.requiredFeet),
          ifLeastRoundedDown(step.marginFeet),
          integerText(step.cells),
          integerText(step.noDataCells),
          verdictText(step.verdict)};
}

// A step's fields and, after the verdict, the obstacles in its area, what
// gave its least clearance ("terrain" or "obstacle", empty without one) and
// the name of that obstacle: the CSV's row and the table's.
std::vector<std::string> stepFieldsWithObstacles(const TerrainStepResult& step,
                                                 const CheckObstacles& obstacles) {
  std::vector<std::string> fields = stepFields(step);
  fields.push_back(integerText(static_cast<std::int64_t>(step.obstacles.count())));
  fields.push_back(step.hasLeast ? leastSourceText(step.leastFrom) : "");
  fields.push_back(leastObstacleName(obstacles, step));
  return fields;
}

// The columns of the table for reading, the CSV's columns in the CSV's
// order: two heading lines and the width; the numbers are right-aligned,
// the words (verdict, what gave the least clearance, the obstacle's name)
// left-aligned after two blanks, padded to the width (0: the last column,
// not padded).
struct TableColumn {
  const char* heading1;
  const char* heading2;
  std::size_t width;
  bool words = false;
};

constexpr TableColumn TABLE_COLUMNS[] = {
    {"Step", "", 5},          {"From", "point", 6},       {"To", "point", 6},
    {"From", "nm", 10},       {"To", "nm", 10},           {"Path", "ft from", 10},
    {"Path", "ft to", 10},    {"Highest", "terrain ft", 11}, {"Highest", "lat", 11},
    {"Highest", "lon", 12},   {"Least", "clearance ft", 13}, {"Least", "lat", 11},
    {"Least", "lon", 12},     {"Required", "ft", 10},     {"Margin", "ft", 10},
    {"Cells", "", 12},
    {"No data", "cells", 9},  {"Verdict", "", 7, true},   {"Obstacles", "", 11},
    {"Least", "from", 8, true}, {"Least", "obstacle", 0, true},
};

std::string tableLine(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const TableColumn& column = TABLE_COLUMNS[i];
    if (!column.words) {
      line += rightAligned(fields[i], column.width);
    } else {
      line += "  " + fields[i];
      if (fields[i].size() < column.width) line += std::string(column.width - fields[i].size(), ' ');
    }
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

std::string cellSizeText(const TerrainModel& model) {
  char text[160];
  std::snprintf(text, sizeof text, "%.10g x %.10g %s, about %.0f ft", model.cellWidth(),
                model.cellHeight(), model.coordinateUnit().c_str(), model.cellSizeFeet());
  return text;
}

// The clearance of each kind of step, as the summaries name it.
std::string requirementsText(const TerrainRequirements& requirements) {
  std::string text = "required clearance " + requiredText(double{requirements.clearanceFeet}) + " ft";
  if (requirements.levelClearanceFeet != requirements.clearanceFeet) {
    text += ", " + requiredText(double{requirements.levelClearanceFeet}) + " ft on level steps";
  }
  return text;
}

// What decides the route: the step of least margin with its figures, and
// the obstacle when one gave its least clearance.
std::string decisiveStepText(const TerrainCheckResult& result) {
  if (result.decisiveStepIndex < 0) {
    return result.steps.empty()      ? "none: no step to check"
           : !result.terrainChecked ? "none: no obstacle in the steps' areas"
                                    : "none: no terrain data under the route";
  }
  const TerrainStepResult& step = result.steps[static_cast<std::size_t>(result.decisiveStepIndex)];
  const std::string obstacle = leastObstacleName(result.obstacles, step);
  return unsafeSideText(step.marginFeet) + " ft at step " + integerText(step.step) +
         " (least clearance " + unsafeSideText(step.leastClearanceFeet) + " ft, required " +
         requiredText(step.requiredFeet) + " ft), " +
         (obstacle.empty() ? std::string() : "obstacle " + obstacle + " at ") +
         placeText(step.leastPlace);
}

// The obstacles the check took: how many lay in the steps' areas (each
// once, however many steps it belongs to), how many were read, and the
// allowance.
std::string obstacleSummaryLine(const TerrainCheckResult& result) {
  std::vector<bool> seen(result.obstacles.index->obstacles().size(), false);
  std::int64_t inAreas = 0;
  for (const TerrainStepResult& step : result.steps) {
    for (const StepObstacle& found : step.obstacles.obstacles) {
      if (!seen[found.obstacle]) ++inAreas;
      seen[found.obstacle] = true;
    }
  }
  const std::size_t files = result.obstacles.files.size();
  return "Obstacles checked: " + integerText(inAreas) + " of " +
         integerText(static_cast<std::int64_t>(seen.size())) + " in the steps' areas, from " +
         integerText(static_cast<std::int64_t>(files)) + (files == 1 ? " file (" : " files (") +
         obstacleErrorText(result.obstacles.allowanceFeet) + ")";
}

// Whether the route was checked whole, and its step of least margin: the
// lines both summaries end with.
std::vector<std::string> outcomeLines(const TerrainCheckResult& result) {
  std::vector<std::string> lines;
  if (!result.terrainChecked) {
    lines.push_back(OBSTACLES_ONLY_TEXT);
  } else if (!result.fullyChecked()) {
    lines.push_back(result.pointCount < 2
                        ? "route not fully checked: fewer than two points, no step to check"
                        : "route not fully checked: " + integerText(result.stepsLackingData) +
                              (result.stepsLackingData == 1 ? " step" : " steps") +
                              " without terrain data");
  }
  lines.push_back(std::string(result.fullyChecked() ? "Least margin of the route: "
                                                    : "Least margin of the checked part: ") +
                  decisiveStepText(result));
  return lines;
}

// A corner of a step's area at its clearance plane: "lon,lat,altitude in
// metres".
Markup areaCornerCoordinate(const AreaCorner& corner) {
  return numberMarkup(decimalText(corner.longitudeDeg, 6) + "," +
                      decimalText(corner.latitudeDeg, 6) + "," +
                      decimalText(corner.clearancePlaneFeet * METRES_PER_FOOT, 1));
}

// A place on the ground: "lon,lat,0".
Markup groundCoordinate(double latitudeDeg, double longitudeDeg) {
  return numberMarkup(decimalText(longitudeDeg, 6) + "," + decimalText(latitudeDeg, 6) + ",0");
}

std::string stepDescription(const TerrainStepResult& step) {
  std::string text = std::string(verdictText(step.verdict)) + ": step " +
                     integerText(step.step) + ", points " + integerText(step.fromPoint) +
                     " to " + integerText(step.toPoint) + ", " + decimalText(step.fromNm, 3) +
                     " to " + decimalText(step.toNm, 3) + " nm; path " +
                     decimalText(step.pathFeetFrom, 1) + " to " + decimalText(step.pathFeetTo, 1) +
                     " ft; required clearance " + requiredText(step.requiredFeet) + " ft. ";
  if (step.hasTerrain) {
    text += "Least clearance " + unsafeSideText(step.leastClearanceFeet) + " ft (margin " +
            unsafeSideText(step.marginFeet) + " ft) at " + placeText(step.leastPlace) +
            "; highest terrain " + decimalText(step.highestTerrainFeet, 1) + " ft at " +
            placeText(step.highestPlace) + ". ";
  } else {
    text += "No terrain data under the area. ";
  }
  text += integerText(step.cells) + " cells, " + integerText(step.noDataCells) + " without data.";
  return text;
}

void writeAreaPlacemark(MarkupDocument& kml, const TerrainStepResult& step, const Markup& style) {
  kml.line("    <Placemark>");
  kml.line("      " + xmlElement("name", {}, "step_" + integerText(step.step)));
  kml.line("      " + xmlElement("description", {}, stepDescription(step)));
  kml.line("      <styleUrl>#" + style + "</styleUrl>");
  kml.line("      <Polygon>");
  kml.line("        <extrude>1</extrude>");
  kml.line("        <altitudeMode>absolute</altitudeMode>");
  kml.line("        <outerBoundaryIs>");
  kml.line("          <LinearRing>");
  kml.line("            <coordinates>");
  // A ring of at least four positions, closed on its first.
  std::vector<AreaCorner> ring = step.area;
  while (!ring.empty() && ring.size() < 3) ring.push_back(ring.back());
  if (!ring.empty()) ring.push_back(ring.front());
  for (const AreaCorner& corner : ring) kml.line("              " + areaCornerCoordinate(corner));
  kml.line("            </coordinates>");
  kml.line("          </LinearRing>");
  kml.line("        </outerBoundaryIs>");
  kml.line("      </Polygon>");
  kml.line("    </Placemark>");
}

void writeLeastClearancePin(MarkupDocument& kml, const TerrainStepResult& step) {
  kml.line("    <Placemark>");
  kml.line("      " + xmlElement("name", {},
                                 "step_" + integerText(step.step) + " least clearance " +
                                     unsafeSideText(step.leastClearanceFeet) + " ft"));
  kml.line("      " + xmlElement("description", {},
                                 "Least clearance of step " + integerText(step.step) + ": " +
                                     unsafeSideText(step.leastClearanceFeet) + " ft at " +
                                     placeText(step.leastPlace)));
  kml.line("      <styleUrl>#least_clearance</styleUrl>");
  kml.line("      <Point>");
  kml.line("        <altitudeMode>clampToGround</altitudeMode>");
  kml.line("        " +
           markupElement("coordinates", {},
                         groundCoordinate(step.leastPlace.latitudeDeg,
                                          step.leastPlace.longitudeDeg)));
  kml.line("      </Point>");
  kml.line("    </Placemark>");
}

// With a corridor: the outline of the step's corridor area on the ground,
// a closed line around its corners.
void writeCorridorOutline(MarkupDocument& kml, const TerrainStepResult& step) {
  kml.line("    <Placemark>");
  kml.line("      " + xmlElement("name", {}, "corridor step_" + integerText(step.step)));
  kml.line("      <styleUrl>#corridor</styleUrl>");
  kml.line("      <LineString>");
  kml.line("        <tessellate>1</tessellate>");
  kml.line("        <altitudeMode>clampToGround</altitudeMode>");
  kml.line("        <coordinates>");
  std::vector<AreaCorner> ring = step.area;
  ring.push_back(ring.front());
  for (const AreaCorner& corner : ring) {
    kml.line("          " + groundCoordinate(corner.latitudeDeg, corner.longitudeDeg));
  }
  kml.line("        </coordinates>");
  kml.line("      </LineString>");
  kml.line("    </Placemark>");
}

}  // namespace

double requirementAsPrintedFeet(double feet) {
  const std::string text = decimalTextRoundedUp(feet, 1);
  return text.empty() ? feet : std::strtod(text.c_str(), nullptr);
}

std::string terrainCsvFileName(const std::string& runName) {
  return "OrvekTERRAIN_" + withoutTrailingBlanks(runName) + ".csv";
}

std::string terrainTableFileName(const std::string& runName) {
  return "OrvekTERRAIN_" + withoutTrailingBlanks(runName) + ".txt";
}

std::string terrainKmlFileName(const std::string& runName) {
  return "OrvekTERRAIN_" + withoutTrailingBlanks(runName) + ".kml";
}

void writeTerrainCsv(LineSink& out, const TerrainCheckResult& result) {
  out.writeLine(
      "step,from_point,to_point,from_nm,to_nm,path_ft_from,path_ft_to,highest_terrain_ft,"
      "highest_lat,highest_lon,least_clearance_ft,least_lat,least_lon,required_ft,margin_ft,"
      "cells,nodata_cells,verdict,obstacles,least_from,least_obstacle");
  for (const TerrainStepResult& step : result.steps) {
    out.writeLine(csvRow(stepFieldsWithObstacles(step, result.obstacles)));
  }
}

namespace {

// The model: its files, size, CRS, cells and heights; for a check of
// obstacles only, that the terrain was not checked.
void writeModelLines(LineSink& out, const TerrainModel* model,
                     const std::vector<FileFacts>& facts) {
  if (!model) {
    out.writeLine(headerLine("Model file:", std::string("none (") + OBSTACLES_ONLY_TEXT + ")"));
    return;
  }
  const std::vector<std::string>& files = model->filePaths();
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string label = i > 0 ? "" : files.size() == 1 ? "Model file:" : "Model files:";
    out.writeLine(headerLine(label, visibleText(files[i])));
  }
  // Each file's size, time and digest, by its name, in the same order.
  for (std::size_t i = 0; i < files.size() && i < facts.size(); ++i) {
    if (facts[i].path != files[i]) continue;
    const std::string name = files[i].substr(files[i].rfind('/') + 1);
    out.writeLine(headerLine(i == 0 ? "Model identity:" : "",
                             visibleText(name) + ": " + fileFactsText(facts[i])));
  }
  out.writeLine(headerLine("Model size:", integerText(model->columns()) + " columns x " +
                                              integerText(model->rows()) + " rows"));
  out.writeLine(headerLine("Model CRS:", visibleText(model->crsName())));
  out.writeLine(headerLine("Cell size:", visibleText(cellSizeText(*model))));
  out.writeLine(headerLine("Height unit:", model->heightUnit().name));
  out.writeLine(headerLine("Height datum:", model->heightTreatmentText()));
}

// The warnings of the model and of the obstacle files, one a line.
void writeWarningLines(LineSink& out, const TerrainModel* model, const CheckObstacles& obstacles) {
  std::vector<std::string> warnings;
  if (model) warnings = model->warnings();
  for (const ObstacleFileFacts& file : obstacles.files) {
    for (const std::string& warning : file.warnings) warnings.push_back(visibleText(warning));
  }
  for (std::size_t i = 0; i < warnings.size(); ++i) {
    out.writeLine(headerLine(i == 0 ? "Warnings:" : "", warnings[i]));
  }
}

}  // namespace

void writeTerrainTable(LineSink& out, const TerrainCheckResult& result, const TerrainModel& model,
                       float splayDistanceFeet, const TerrainReportContext& context) {
  writeTerrainTable(out, result, &model, splayDistanceFeet, context);
}

void writeTerrainTable(LineSink& out, const TerrainCheckResult& result, const TerrainModel* model,
                       float splayDistanceFeet, const TerrainReportContext& context) {
  out.writeLine("ORVEK terrain check");
  out.writeLine("");
  writeRunIdentityLines(out, context.identity);
  writeModelLines(out, model, context.modelFiles);
  for (const std::string& line : obstacleHeaderLines(result.obstacles)) out.writeLine(line);
  const TerrainRequirements& requirements = result.requirements;
  out.writeLine(headerLine("Required clearance:", requiredText(double{requirements.clearanceFeet}) +
                                                      " ft (descending and climbing steps)"));
  out.writeLine(
      headerLine("Level clearance:", requiredText(double{requirements.levelClearanceFeet}) +
                                         " ft (level steps: equal path altitudes at both ends)"));
  if (model && requirements.terrainErrorFeet > 0.0f) {
    out.writeLine(headerLine("Terrain error:", terrainErrorText(requirements.terrainErrorFeet)));
  }
  out.writeLine(headerLine(
      "Corridor:", checkedAreaText(result.corridorWidthNm, result.splayOn, splayDistanceFeet)));
  out.writeLine(headerLine("Corridor path:", context.corridorName));
  if (!(result.corridorWidthNm > 0.0)) {
    out.writeLine(headerLine("Area:", ownAreaText(result.splayOn, double{splayDistanceFeet})));
  }
  for (const std::string& line : context.extraHeaderLines) out.writeLine(line);
  writeWarningLines(out, model, result.obstacles);
  out.writeLine("");
  std::vector<std::string> heading1, heading2;
  for (const TableColumn& column : TABLE_COLUMNS) {
    heading1.push_back(column.heading1);
    heading2.push_back(column.heading2);
  }
  out.writeLine(tableLine(heading1));
  out.writeLine(tableLine(heading2));
  for (const TerrainStepResult& step : result.steps) {
    out.writeLine(tableLine(stepFieldsWithObstacles(step, result.obstacles)));
  }
  out.writeLine("");
  out.writeLine(headerLine("Steps CLEAR:", integerText(result.clearSteps)));
  out.writeLine(headerLine("Steps BELOW:", integerText(result.belowSteps)));
  out.writeLine(headerLine("Steps NO DATA:", integerText(result.noDataSteps)));
  for (const std::string& line : outcomeLines(result)) out.writeLine(line);
}

void writeTerrainKml(LineSink& out, const TerrainCheckResult& result, const std::string& runName) {
  MarkupDocument kml;
  kml.line(R"(<?xml version="1.0" encoding="UTF-8"?>)");
  kml.line(R"(<kml xmlns="http://www.opengis.net/kml/2.2">)");
  kml.line("<Document>");
  kml.line("  " + xmlElement("name", {}, terrainKmlFileName(runName)));
  const bool corridor = result.corridorWidthNm > 0.0;
  kml.line("  " + xmlElement("description", {},
                             "Terrain check: steps BELOW the " +
                                 requirementsText(result.requirements) +
                                 " in red, steps with NO DATA in grey" +
                                 (corridor ? "; the corridor of " +
                                                 corridorWidthText({result.corridorWidthNm}) +
                                                 " outlined in blue, step by step"
                                           : std::string())));
  writeAreaStyle(kml, "below", "ff0000ff", "7f0000ff");
  writeAreaStyle(kml, "no_data", "ff808080", "7f808080");
  if (corridor) writeLineStyle(kml, "corridor", "ff8f3f1d");
  writeIconStyle(kml, "least_clearance", "ff0000ff");
  writeObstacleKml(kml, result);
  kml.line("  <Folder>");
  kml.line("    <name>BELOW</name>");
  for (const TerrainStepResult& step : result.steps) {
    if (step.verdict != TerrainVerdict::Below) continue;
    writeAreaPlacemark(kml, step, "below");
    writeLeastClearancePin(kml, step);
  }
  kml.line("  </Folder>");
  kml.line("  <Folder>");
  kml.line("    <name>NO DATA</name>");
  for (const TerrainStepResult& step : result.steps) {
    if (step.verdict != TerrainVerdict::NoData) continue;
    writeAreaPlacemark(kml, step, "no_data");
  }
  kml.line("  </Folder>");
  if (corridor) {
    kml.line("  <Folder>");
    kml.line("    <name>CORRIDOR</name>");
    for (const TerrainStepResult& step : result.steps) {
      if (step.area.size() >= 3) writeCorridorOutline(kml, step);
    }
    kml.line("  </Folder>");
  }
  kml.line("</Document>");
  kml.line("</kml>");
  out.write(kml.text());
}

void writeTerrainFiles(const TerrainCheckResult& result, const TerrainModel& model,
                       float splayDistanceFeet, const TerrainReportContext& context) {
  writeTerrainFiles(result, &model, splayDistanceFeet, context);
}

void writeTerrainFiles(const TerrainCheckResult& result, const TerrainModel* model,
                       float splayDistanceFeet, const TerrainReportContext& context) {
  const std::string& runName = context.identity.runName;
  OutputTextFile csv(context.folder, terrainCsvFileName(runName));
  writeTerrainCsv(csv, result);
  OutputTextFile table(context.folder, terrainTableFileName(runName));
  writeTerrainTable(table, result, model, splayDistanceFeet, context);
  OutputTextFile kml(context.folder, terrainKmlFileName(runName));
  writeTerrainKml(kml, result, runName);
  if (result.obstacles.index) {
    OutputTextFile obstacles(context.folder, obstacleCsvFileName(runName));
    writeCheckObstacleCsv(obstacles, result);
    nameAsOneSet({&csv, &table, &kml, &obstacles});
    return;
  }
  // A check without obstacles leaves no obstacle file of an earlier run
  // beside its files: removed with the set's renames, under the same hold.
  for (OutputTextFile* file : {&csv, &table, &kml}) file->finish();
  const StopSignalsHeld held;
  nameAsOneSet({&csv, &table, &kml});
  removeEarlierObstacleCsv(context.folder, runName);
}

std::vector<std::string> terrainSummaryLines(const TerrainCheckResult& result,
                                             const std::string& runName,
                                             const std::string& corridorPath) {
  std::vector<std::string> lines = {
      "Terrain check: " + integerText(result.clearSteps) + " steps CLEAR, " +
          integerText(result.belowSteps) + " BELOW, " + integerText(result.noDataSteps) +
          " NO DATA (" + requirementsText(result.requirements) + ")",
      "Corridor checked: the " + corridorPath + " path" +
          (corridorPath == CORRIDOR_PATH_WGS84 ? " (--wgs84)" : "") +
          (result.corridorWidthNm > 0.0 ? ", " + corridorWidthText({result.corridorWidthNm})
                                        : std::string())};
  if (result.obstacles.index) lines.push_back(obstacleSummaryLine(result));
  for (const std::string& line : outcomeLines(result)) lines.push_back(line);
  lines.push_back(" <" + terrainCsvFileName(runName) + ">  -  terrain check, one row per step");
  lines.push_back(" <" + terrainTableFileName(runName) + ">  -  terrain check table for reading");
  lines.push_back(" <" + terrainKmlFileName(runName) +
                  ">  -  Google Earth: steps BELOW and NO DATA" +
                  (result.corridorWidthNm > 0.0 ? ", the corridor's outline" : "") +
                  (result.obstacles.index ? ", the obstacles marked" : ""));
  if (result.obstacles.index) {
    lines.push_back(" <" + obstacleCsvFileName(runName) +
                    ">  -  the obstacles in the steps' areas, one row per step");
  }
  return lines;
}

}  // namespace orvek
