#include "terrain/terrain_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "model/constants.h"
#include "model/track_table.h"
#include "text/number_text.h"
#include "text/plain_text.h"
#include "text/xml_text.h"

namespace orvek {

namespace {


void writeLine(LineSink& out, std::string_view text) {
  std::string line(text);
  line += LINE_END;
  out.write(line);
}

std::string integerText(std::int64_t value) { return std::to_string(value); }

std::string rightAligned(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string placeText(const GeoPlace& place) {
  return "latitude " + decimalText(place.latitudeDeg, 6) + ", longitude " +
         decimalText(place.longitudeDeg, 6);
}

// The fields of one step, as both the CSV and the table give them.
std::vector<std::string> stepFields(const TerrainStepResult& step) {
  const bool terrain = step.hasTerrain;
  auto ifTerrain = [terrain](double value, int decimals) {
    return terrain ? decimalText(value, decimals) : std::string();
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
          ifTerrain(step.leastClearanceFeet, 1),
          ifTerrain(step.leastPlace.latitudeDeg, 6),
          ifTerrain(step.leastPlace.longitudeDeg, 6),
          ifTerrain(step.marginFeet, 1),
          integerText(step.cells),
          integerText(step.noDataCells),
          verdictText(step.verdict)};
}

// The columns of the table for reading: two heading lines and the width;
// every column but the verdict is right-aligned.
struct TableColumn {
  const char* heading1;
  const char* heading2;
  std::size_t width;
};

constexpr TableColumn TABLE_COLUMNS[] = {
    {"Step", "", 5},          {"From", "point", 6},       {"To", "point", 6},
    {"From", "nm", 10},       {"To", "nm", 10},           {"Path", "ft from", 10},
    {"Path", "ft to", 10},    {"Highest", "terrain ft", 11}, {"Highest", "lat", 11},
    {"Highest", "lon", 12},   {"Least", "clearance ft", 13}, {"Least", "lat", 11},
    {"Least", "lon", 12},     {"Margin", "ft", 10},       {"Cells", "", 12},
    {"No data", "cells", 9},  {"Verdict", "", 0},
};

std::string tableLine(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const TableColumn& column = TABLE_COLUMNS[i];
    line += column.width == 0 ? "  " + fields[i] : rightAligned(fields[i], column.width);
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

// A header line: the label, then the value from column 22.
std::string labelled(const std::string& label, const std::string& value) {
  return label + std::string(label.size() < 21 ? 21 - label.size() : 1, ' ') + value;
}

std::string cellSizeText(const TerrainModel& model) {
  char text[160];
  std::snprintf(text, sizeof text, "%.10g x %.10g %s, about %.0f ft", model.cellWidth(),
                model.cellHeight(), model.coordinateUnit().c_str(), model.cellSizeFeet());
  return text;
}

std::string corridorText(const TerrainCheckResult& result, float splayDistanceFeet) {
  if (!result.splayOn) return "path line only, splay off";
  return decimalText(double{splayDistanceFeet}, 1) + " ft to each side of the path";
}

std::string leastClearanceText(const TerrainCheckResult& result) {
  if (result.leastStepIndex < 0) return "none: no terrain data under the route";
  const TerrainStepResult& step = result.steps[static_cast<std::size_t>(result.leastStepIndex)];
  return decimalText(step.leastClearanceFeet, 1) + " ft (margin " + decimalText(step.marginFeet, 1) +
         " ft) at step " + integerText(step.step) + ", " + placeText(step.leastPlace);
}

std::string kmlCoordinate(double latitudeDeg, double longitudeDeg, double altitudeFeet) {
  return decimalText(longitudeDeg, 6) + "," + decimalText(latitudeDeg, 6) + "," +
         decimalText(altitudeFeet * METRES_PER_FOOT, 1);
}

std::string stepDescription(const TerrainStepResult& step, float clearanceFeet) {
  std::string text = std::string(verdictText(step.verdict)) + ": step " +
                     integerText(step.step) + ", points " + integerText(step.fromPoint) +
                     " to " + integerText(step.toPoint) + ", " + decimalText(step.fromNm, 3) +
                     " to " + decimalText(step.toNm, 3) + " nm; path " +
                     decimalText(step.pathFeetFrom, 1) + " to " + decimalText(step.pathFeetTo, 1) +
                     " ft; required clearance " + decimalText(double{clearanceFeet}, 1) + " ft. ";
  if (step.hasTerrain) {
    text += "Least clearance " + decimalText(step.leastClearanceFeet, 1) + " ft (margin " +
            decimalText(step.marginFeet, 1) + " ft) at " + placeText(step.leastPlace) +
            "; highest terrain " + decimalText(step.highestTerrainFeet, 1) + " ft at " +
            placeText(step.highestPlace) + ". ";
  } else {
    text += "No terrain data under the area. ";
  }
  text += integerText(step.cells) + " cells, " + integerText(step.noDataCells) + " without data.";
  return escapeXmlText(text);
}

void writeAreaPlacemark(LineSink& out, const TerrainStepResult& step, float clearanceFeet,
                        const char* style) {
  writeLine(out, "    <Placemark>");
  writeLine(out, "      <name>step_" + integerText(step.step) + "</name>");
  writeLine(out, "      <description>" + stepDescription(step, clearanceFeet) + "</description>");
  writeLine(out, std::string("      <styleUrl>#") + style + "</styleUrl>");
  writeLine(out, "      <Polygon>");
  writeLine(out, "        <extrude>1</extrude>");
  writeLine(out, "        <altitudeMode>absolute</altitudeMode>");
  writeLine(out, "        <outerBoundaryIs>");
  writeLine(out, "          <LinearRing>");
  writeLine(out, "            <coordinates>");
  // A ring of at least four positions, closed on its first.
  std::vector<AreaCorner> ring = step.area;
  while (!ring.empty() && ring.size() < 3) ring.push_back(ring.back());
  if (!ring.empty()) ring.push_back(ring.front());
  for (const AreaCorner& corner : ring) {
    writeLine(out, "              " + kmlCoordinate(corner.latitudeDeg, corner.longitudeDeg,
                                                    corner.clearancePlaneFeet));
  }
  writeLine(out, "            </coordinates>");
  writeLine(out, "          </LinearRing>");
  writeLine(out, "        </outerBoundaryIs>");
  writeLine(out, "      </Polygon>");
  writeLine(out, "    </Placemark>");
}

void writeLeastClearancePin(LineSink& out, const TerrainStepResult& step) {
  writeLine(out, "    <Placemark>");
  writeLine(out, "      <name>step_" + integerText(step.step) + " least clearance " +
                     decimalText(step.leastClearanceFeet, 1) + " ft</name>");
  writeLine(out, "      <description>" +
                     escapeXmlText("Least clearance of step " + integerText(step.step) + ": " +
                                   decimalText(step.leastClearanceFeet, 1) + " ft at " +
                                   placeText(step.leastPlace)) +
                     "</description>");
  writeLine(out, "      <styleUrl>#least_clearance</styleUrl>");
  writeLine(out, "      <Point>");
  writeLine(out, "        <altitudeMode>clampToGround</altitudeMode>");
  writeLine(out, "        <coordinates>" + decimalText(step.leastPlace.longitudeDeg, 6) + "," +
                     decimalText(step.leastPlace.latitudeDeg, 6) + ",0</coordinates>");
  writeLine(out, "      </Point>");
  writeLine(out, "    </Placemark>");
}

void writeStyle(LineSink& out, const char* id, const char* lineColour, const char* fillColour) {
  writeLine(out, std::string("  <Style id=\"") + id + "\">");
  writeLine(out, std::string("    <LineStyle><color>") + lineColour +
                     "</color><width>2</width></LineStyle>");
  writeLine(out, std::string("    <PolyStyle><color>") + fillColour + "</color></PolyStyle>");
  writeLine(out, "  </Style>");
}

}  // namespace

std::string terrainKmlFileName(const std::string& runName) {
  return "OrvekTERRAIN_" + withoutTrailingBlanks(runName) + ".kml";
}

void writeTerrainCsv(LineSink& out, const TerrainCheckResult& result) {
  writeLine(out,
            "step,from_point,to_point,from_nm,to_nm,path_ft_from,path_ft_to,highest_terrain_ft,"
            "highest_lat,highest_lon,least_clearance_ft,least_lat,least_lon,margin_ft,cells,"
            "nodata_cells,verdict");
  for (const TerrainStepResult& step : result.steps) {
    std::string line;
    for (const std::string& field : stepFields(step)) line += field + ',';
    line.pop_back();
    writeLine(out, line);
  }
}

void writeTerrainTable(LineSink& out, const TerrainCheckResult& result, const TerrainModel& model,
                       float splayDistanceFeet) {
  writeLine(out, "ORVEK terrain check");
  writeLine(out, "");
  const std::vector<std::string>& files = model.filePaths();
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string label = i > 0 ? "" : files.size() == 1 ? "Model file:" : "Model files:";
    writeLine(out, labelled(label, files[i]));
  }
  writeLine(out, labelled("Model size:", integerText(model.columns()) + " columns x " +
                                             integerText(model.rows()) + " rows"));
  writeLine(out, labelled("Model CRS:", model.crsName()));
  writeLine(out, labelled("Cell size:", cellSizeText(model)));
  writeLine(out, labelled("Height unit:", model.heightUnit().name));
  writeLine(out, labelled("Required clearance:", decimalText(double{result.clearanceFeet}, 1) + " ft"));
  writeLine(out, labelled("Corridor:", corridorText(result, splayDistanceFeet)));
  for (std::size_t i = 0; i < model.warnings().size(); ++i) {
    writeLine(out, labelled(i == 0 ? "Warnings:" : "", model.warnings()[i]));
  }
  writeLine(out, "");
  std::vector<std::string> heading1, heading2;
  for (const TableColumn& column : TABLE_COLUMNS) {
    heading1.push_back(column.heading1);
    heading2.push_back(column.heading2);
  }
  writeLine(out, tableLine(heading1));
  writeLine(out, tableLine(heading2));
  for (const TerrainStepResult& step : result.steps) writeLine(out, tableLine(stepFields(step)));
  writeLine(out, "");
  writeLine(out, labelled("Steps CLEAR:", integerText(result.clearSteps)));
  writeLine(out, labelled("Steps BELOW:", integerText(result.belowSteps)));
  writeLine(out, labelled("Steps NO DATA:", integerText(result.noDataSteps)));
  writeLine(out, "Least clearance of the route: " + leastClearanceText(result));
}

void writeTerrainKml(LineSink& out, const TerrainCheckResult& result, const std::string& runName) {
  writeLine(out, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  writeLine(out, "<kml xmlns=\"http://www.opengis.net/kml/2.2\">");
  writeLine(out, "<Document>");
  writeLine(out, "  <name>" + escapeXmlText(terrainKmlFileName(runName)) + "</name>");
  writeLine(out, "  <description>" +
                     escapeXmlText("Terrain check: steps BELOW the required clearance of " +
                                   decimalText(double{result.clearanceFeet}, 1) +
                                   " ft in red, steps with NO DATA in grey") +
                     "</description>");
  writeStyle(out, "below", "ff0000ff", "7f0000ff");
  writeStyle(out, "no_data", "ff808080", "7f808080");
  writeLine(out, "  <Style id=\"least_clearance\">");
  writeLine(out, "    <IconStyle><color>ff0000ff</color></IconStyle>");
  writeLine(out, "  </Style>");
  writeLine(out, "  <Folder>");
  writeLine(out, "    <name>BELOW</name>");
  for (const TerrainStepResult& step : result.steps) {
    if (step.verdict != TerrainVerdict::Below) continue;
    writeAreaPlacemark(out, step, result.clearanceFeet, "below");
    writeLeastClearancePin(out, step);
  }
  writeLine(out, "  </Folder>");
  writeLine(out, "  <Folder>");
  writeLine(out, "    <name>NO DATA</name>");
  for (const TerrainStepResult& step : result.steps) {
    if (step.verdict != TerrainVerdict::NoData) continue;
    writeAreaPlacemark(out, step, result.clearanceFeet, "no_data");
  }
  writeLine(out, "  </Folder>");
  writeLine(out, "</Document>");
  writeLine(out, "</kml>");
}

void writeTerrainFiles(const TerrainCheckResult& result, const TerrainModel& model,
                       float splayDistanceFeet, const std::string& runName) {
  {
    OutputTextFile csv(TERRAIN_CSV_FILE);
    writeTerrainCsv(csv, result);
    csv.close();
  }
  {
    OutputTextFile table(TERRAIN_TABLE_FILE);
    writeTerrainTable(table, result, model, splayDistanceFeet);
    table.close();
  }
  OutputTextFile kml(terrainKmlFileName(runName));
  writeTerrainKml(kml, result, runName);
  kml.close();
}

std::vector<std::string> terrainSummaryLines(const TerrainCheckResult& result,
                                             const std::string& runName) {
  const std::string kmlName = terrainKmlFileName(runName);
  return {
      "Terrain check: " + integerText(result.clearSteps) + " steps CLEAR, " +
          integerText(result.belowSteps) + " BELOW, " + integerText(result.noDataSteps) +
          " NO DATA (required clearance " + decimalText(double{result.clearanceFeet}, 1) + " ft)",
      "Least clearance of the route: " + leastClearanceText(result),
      " <" + std::string(TERRAIN_CSV_FILE) + ">  -  terrain check, one row per step",
      " <" + std::string(TERRAIN_TABLE_FILE) + ">  -  terrain check table for reading",
      " <" + kmlName + ">  -  Google Earth: steps BELOW and NO DATA",
  };
}

}  // namespace orvek
