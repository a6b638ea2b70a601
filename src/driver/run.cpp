#include "driver/run.h"

#include <cmath>
#include <optional>
#include <string>

#include "geometry/initial_track.h"
#include "geometry/turn_construction.h"
#include "input/input_files.h"
#include "input/sample_files.h"
#include "kml/kml_document.h"
#include "model/run_stop.h"
#include "profile/altitude_type.h"
#include "profile/gradient_decrement.h"
#include "profile/splay_limits.h"
#include "profile/wind_drift.h"
#include "report/all_tracks_report.h"
#include "report/disclaimer.h"
#include "report/track_listing.h"
#include "text/fixed_fields.h"
#include "text/run_name.h"
#include "text/text_files.h"

namespace orvek {

namespace {

void writeBanner(Console& console) {
  console.writeMessage({});
  console.writeMessage({"Program ORVEK version ", RunParameters::PROGRAM_VERSION});
  for (int i = 0; i < 3; ++i) console.writeMessage({});
}

void writePrompt(Console& console) {
  console.writeMessage({"ENTER character inputs to identify ", "KML output file to be generated."});
  console.writeMessage({"( example: ", "\"", "Oxygen_12min_West", "\"", " )"});
}

std::string readRunNameOrStop(Console& console) {
  std::optional<std::string> name = readRunName(console);
  if (!name) {
    throw FileError("end-of-file during read", "standard input (the console)",
                    "the console input ended before a run name was typed");
  }
  return *name;
}

void checkTurnCount(int turnCount) {
  if (turnCount > MAX_TURNS) {
    throw RunStop{{"ERROR - Amount of Turns Exceeds 3 Turns.",
                   "        Re-Start, and set amount of turns to less than 3."}};
  }
}

void constructTurns(RunData& run, Console& console, LineSink& tracksFile) {
  ListingOutput listing{console, tracksFile};
  for (int k = 1; k <= run.turns.turnCount; ++k) {
    if (k >= 2) {
      console.writeMessage({});
      tracksFile.writeMessage({});
    }
    writeListingHeader(listing, run.parameters.pointCount);
    constructTurn(run.table, run.parameters.pointCount, run.turns.turns[k - 1],
                  TURN_HEADING_STEP, [&listing](const TrackTable& table, int point) {
                    writeListingLine(listing, table, point);
                  });
  }
}

// Input values far outside any flight (a wind of 1E9 kt, a slope of 1E-30
// reaching a floor far away) can carry a sum beyond the float range; such a
// path is stopped here rather than shown as fields of asterisks.
void checkProjectionIsFinite(const TrackTable& table, int pointCount, bool splayOn) {
  for (int p = 1; p <= pointCount && p <= MAX_POINTS; ++p) {
    for (int v = LeftSplay; v <= WithoutDecrement; ++v) {
      if ((v == LeftSplay || v == RightSplay) && !splayOn) continue;
      for (int q = LAT; q <= Time; ++q) {
        if (std::isfinite(table(v, q, p))) continue;
        throw RunStop{{"ERROR - The input values carry the flight path beyond the range of",
                       "        the computation: point " + std::to_string(p) +
                           " has no finite position, altitude or time.",
                       "        Re-Start, and check the values of PATH_INPUT.txt and "
                       "TURN_INPUT.txt."}};
      }
    }
  }
}

void writeClosingText(Console& console, const std::string& runName) {
  console.writeMessage({});
  for (const char* line : DISCLAIMER) {
    console.writeMessage({line});
  }
  console.writeMessage({});
  console.writeMessage({});
  console.writeMessage({" Program ORVEK has successfully run to completion."});
  console.writeMessage({});
  console.writeMessage({" Exit program."});
  console.writeMessage({" Then, in the same folder were the program was ran,"});
  console.writeMessage({" look for the following output files:"});
  console.writeMessage({" -----------------------------------"});
  static const FieldList KML_FILE_LINE(
      R"(1X, " <OrvekOUT_", A, ".kml>", " - Google Earth Flight Path projection")");
  console.writeLines(KML_FILE_LINE, {trimmedRunName(runName)});
  console.writeMessage({" <allTracks.txt>    -  text data of Flight Path projection"});
  console.writeMessage({" -----------------------------------"});
  console.writeMessage({});
}

// Ends at an empty line, or when the console input has ended.
void waitForEnter(Console& console) {
  std::string line;
  do {
    console.writeMessage({"Press ENTER to continue."});
  } while (console.readLine(line) && !line.empty());
  console.flush();
}

void writeFileErrorReport(Console& console, const FileError& error) {
  console.writeMessage({});
  console.writeMessage({"ERROR - ", error.cause()});
  console.writeMessage({"  File: ", error.path()});
  if (!error.detail().empty()) console.writeMessage({"  ", error.detail()});
  if (!error.advice().empty()) console.writeMessage({"  ", error.advice()});
  console.flush();
}

}  // namespace

void computeProjection(RunData& run, Console& console, LineSink& tracksFile) {
  TrackTable& table = run.table;
  int& pointCount = run.parameters.pointCount;
  const PathInput& path = run.path;

  table.reset();
  readInputFiles(table, run.path, run.turns, pointCount);
  buildInitialTrack(table, pointCount, path.startLatitude, path.startLongitude,
                    path.trueBearing);
  checkTurnCount(run.turns.turnCount);
  constructTurns(run, console, tracksFile);
  normaliseHeadings(table, pointCount);
  table.copyMainPathToWithoutDecrement(pointCount);
  applyTurningGradientDecrement(table, pointCount, run.turns.turns, run.turns.turnCount,
                                run.turns.applyDecrementInLevelFlight);
  applyAltitudeType(path.altitudeType, path.deltaIsa, pointCount, table);
  applyWindDrift(path.windSpeed, path.windFromDirection, pointCount, table);
  const bool splayOn = path.splayFlag == 1.0f;
  if (splayOn) buildSplayLimits(path.splayDistance, table, pointCount);
  checkProjectionIsFinite(table, pointCount, splayOn);
}

void normaliseHeadings(TrackTable& table, int pointCount) {
  for (int p = 2; p <= pointCount; ++p) {
    float& heading = table(WithDecrement, Thdg, p);
    if (heading == 0.0f) heading = 360.0f;
    if (heading > 360.0f) heading -= 360.0f;
    if (heading > 720.0f) heading -= 720.0f;
  }
}

int runOrvek(std::istream& consoleIn, std::ostream& consoleOut) {
  Console console(consoleIn, consoleOut);
  try {
    writeSampleFiles();
    OutputTextFile tracksFile(TRACKS_FILE, OutputMode::ReplaceAtOnce);  // emptied at once
    writeBanner(console);
    writePrompt(console);

    RunData run;
    run.parameters.runName = readRunNameOrStop(console);
    computeProjection(run, console, tracksFile);

    writeAllTracksReport(run.table, run.parameters.pointCount, RunParameters::PROGRAM_VERSION,
                         run.parameters.runName, run.path, run.turns);
    writeKmlDocument(run.table, run.parameters.pointCount, run.path.splayFlag,
                     run.parameters.runName);
    tracksFile.close();
    writeClosingText(console, run.parameters.runName);
    waitForEnter(console);
    return EXIT_NORMAL;
  } catch (const RunStop& stop) {
    for (const std::string& message : stop.messages) {
      if (message.empty()) {
        console.writeMessage({});
      } else {
        console.writeMessage({message});
      }
    }
    waitForEnter(console);
    return EXIT_RUN_STOPPED;
  } catch (const FileError& error) {
    writeFileErrorReport(console, error);
    return EXIT_FILE_ERROR;
  }
}

}  // namespace orvek
