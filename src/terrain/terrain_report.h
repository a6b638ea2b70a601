// The outputs of the terrain check: terrainCheck.csv, terrainCheck.txt, the
// KML document of the steps that fail, and the lines of the console summary.
#pragma once

#include <string>
#include <vector>

#include "terrain/terrain_check.h"
#include "terrain/terrain_model.h"
#include "text/text_files.h"

namespace orvek {

inline constexpr const char* TERRAIN_CSV_FILE = "terrainCheck.csv";
inline constexpr const char* TERRAIN_TABLE_FILE = "terrainCheck.txt";

// "OrvekTERRAIN_" + the run name without trailing blanks + ".kml".
std::string terrainKmlFileName(const std::string& runName);

// The header line and one row per step, comma-separated.
void writeTerrainCsv(LineSink& out, const TerrainCheckResult& result);

// The model and the check's settings, the table in fixed columns and the
// summary.  splayDistanceFeet is shown as the corridor when the splay is on.
void writeTerrainTable(LineSink& out, const TerrainCheckResult& result, const TerrainModel& model,
                       float splayDistanceFeet);

// KML 2.2: every BELOW step as a red polygon at the clearance plane with a
// pin at its least-clearance cell, every NO DATA step as a grey polygon.
void writeTerrainKml(LineSink& out, const TerrainCheckResult& result, const std::string& runName);

// The three files, each written whole into the working folder.
void writeTerrainFiles(const TerrainCheckResult& result, const TerrainModel& model,
                       float splayDistanceFeet, const std::string& runName);

// The console summary after the closing text: the step counts, the least
// clearance of the route with its step and place, and the three file names.
// Each text is one message line (Console::writeMessage adds its blank).
std::vector<std::string> terrainSummaryLines(const TerrainCheckResult& result,
                                             const std::string& runName);

}  // namespace orvek
