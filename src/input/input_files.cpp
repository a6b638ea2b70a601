#include "input/input_files.h"

#include <string>

#include "input/sample_files.h"
#include "model/run_stop.h"
#include "text/fixed_fields.h"
#include "text/text_files.h"

namespace orvek {

namespace {

// Rows 07, 08, 09, 11, 14, 15, 18, 19, 23 and 26; the trailing slashes leave
// the file on row 44, the first track point.
const FieldList PATH_HEADER(
    "6(/), T56, F15.6, /, T56, F15.6, /, T56, F15.6, 2(/), T56, F15.6,"
    " 3(/), T56, F15.6, /, T56, F15.6, 3(/), T56, F15.6, /, T56, F15.6,"
    " 4(/), T56, F15.6, 3(/), T56, F15.6, 17(/)");

// One track point: distance, altitude, time.
const FieldList TRACK_POINT("T11, F10.2, T21, F10.2, T31, F10.2");

// Rows 05, 09-12, 16-19, 23-26 and 29.
const FieldList TURN_FILE(
    "4(/), T56, F15.6,"
    " 4(/), T56, F15.6, 3(/, T56, F15.6),"
    " 4(/), T56, F15.6, 3(/, T56, F15.6),"
    " 4(/), T56, F15.6, 3(/, T56, F15.6),"
    " 3(/), T56, F15.6");

std::string inputFileAdvice(const InputTextFile& file, const char* sampleName,
                            const char* layout) {
  if (file.wasEmpty()) {
    return std::string("Copy ") + sampleName + " to " + file.name() +
           " in this folder and edit its values.";
  }
  return file.name() + " needs " + layout + "; compare it with " + sampleName + ".";
}

std::string pathInputAdvice(const InputTextFile& file) {
  return inputFileAdvice(file, SAMPLE_PATH_INPUT_FILE,
                         "rows 01 to 43 and one row per track point from row 44 on");
}

std::string turnInputAdvice(const InputTextFile& file) {
  return inputFileAdvice(file, SAMPLE_TURN_INPUT_FILE, "rows 01 to 29");
}

void readPathInput(InputTextFile& file, TrackTable& table, PathInput& path,
                   int& pointCount) {
  float pointCountValue = 0.0f;
  readLines(file, PATH_HEADER,
            {&path.startLatitude, &path.startLongitude, &path.trueBearing, &path.deltaIsa,
             &path.windSpeed, &path.windFromDirection, &path.splayFlag, &path.splayDistance,
             &path.altitudeType, &pointCountValue},
            pathInputAdvice);
  path.trackPointCount = roundToNearest(pointCountValue);
  pointCount = path.trackPointCount;
  if (pointCount > MAX_POINTS) {
    throw RunStop{{"ERROR - Total amount of track points exceeds 200 (" +
                       std::to_string(pointCount) + " in PATH_INPUT.txt, row 26).",
                   "        Re-Start, and set the amount of track points to 200 or less."}};
  }
  for (int p = 1; p <= pointCount; ++p) {
    readLines(file, TRACK_POINT,
              {&table(WithDecrement, TRK, p), &table(WithDecrement, Palt, p),
               &table(WithDecrement, Time, p)},
              pathInputAdvice);
  }
}

void readTurnInput(InputTextFile& file, TurnInput& turns) {
  float turnCountValue = 0.0f;
  float levelFlightValue = 0.0f;
  auto& t = turns.turns;
  readLines(file, TURN_FILE,
            {&turnCountValue,
             &t[0].startDistance, &t[0].radius, &t[0].headingChange, &t[0].gradientDecrement,
             &t[1].startDistance, &t[1].radius, &t[1].headingChange, &t[1].gradientDecrement,
             &t[2].startDistance, &t[2].radius, &t[2].headingChange, &t[2].gradientDecrement,
             &levelFlightValue},
            turnInputAdvice);
  turns.turnCount = roundToNearest(turnCountValue);
  turns.applyDecrementInLevelFlight = roundToNearest(levelFlightValue);
}

}  // namespace

void readInputFiles(TrackTable& table, PathInput& path, TurnInput& turns, int& pointCount) {
  InputTextFile pathFile(PATH_INPUT_FILE);
  InputTextFile turnFile(TURN_INPUT_FILE);
  readPathInput(pathFile, table, path, pointCount);
  readTurnInput(turnFile, turns);
}

}  // namespace orvek
