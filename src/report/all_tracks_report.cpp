/*
 * Writes the all-tracks text report to a LineSink in a fixed order: the program version and
 * disclaimer, echoes of the path and turn inputs, the KML file name, then one point table per path
 * variant. Each output line comes from a FieldList layout filled by a list of values in the
 * layout's order. A writeMessage with no text separates the sections.
 */
#include "report/all_tracks_report.h"

#include <algorithm>

#include "report/disclaimer.h"
#include "text/fixed_fields.h"
#include "text/line_sink.h"
#include "text/plain_text.h"

namespace orvek {

namespace {

// Two text fields: a fixed label, then the version string passed by writeHeading.
const FieldList VERSION_LINE("T2, A, A");
const FieldList TEXT_LINE("T2, A");

// The nine numeric fields take, in order, the nine values writePathInputEcho passes, so adding or
// moving a field means changing both. The numbers at the start of each line are part of the fixed
// text.
const FieldList PATH_INPUT_ECHO(
    R"x(" <PATH_INPUT.txt>", /,)x"
    R"x( " 05  Start Position", /,)x"
    R"x( " 06  --------------", /,)x"
    R"x( " 07  Latitude  (deg w/decimal) [(+)=North,(-)=South]  =  ", F10.6, /,)x"
    R"x( " 08  Longitude (deg w/decimal) [(+)=East ,(-)=West ]  =  ", F10.6, /,)x"
    R"x( " 09  True Bearing  (degrees of angle)                 =  ", F10.5, /,)x"
    R"x( " 10", /,)x"
    R"x( " 11  Delta ISA  (degrees Celcius)                     =  ", F8.3, /,)x"
    R"x( " 12", /,)x"
    R"x( " 13  Wind: ", /,)x"
    R"x( " 14  ----               Wind Magnitude value in Knots = ", F8.3, /,)x"
    R"x( " 15    Degrees True bearing from where wind is coming = ", F8.3, /,)x"
    R"x( " 16", /,)x"
    R"x( " 17  Splay: ", /,)x"
    R"x( " 18  -----     0.=Do Not add Splay   1.=Do Add Splay  = ", F2.0, /,)x"
    R"x( " 19            Splay to each side of track (in feet)  = ", F7.1, /,)x"
    R"x( " 20", /,)x"
    R"x( " 21  Vertical Flight Path Definition:", /,)x"
    R"x( " 22  -------------------------------", /,)x"
    R"x( " 23            Altitude Type                          = ", F2.0, /,)x"
    R"x( " 24  (0.=Pressure Altitude. 1.=True Altitude)")x");

// All three turns are echoed whatever the turn count says; there is no
// line numbered 27.
const FieldList TURN_INPUT_ECHO(
    R"x(" <TURN_INPUT.txt>", /,)x"
    R"x( " 05 Total Amount of Turns   (max of 3 turns allowed)  = ", I2, /,)x"
    R"x( " 06", /,)x"
    R"x( " 07 Turn 1", /,)x"
    R"x( " 08 ------", /,)x"
    R"x( " 09 Turn START TRACK DISTANCE from initial point (ft) = ", F7.0, /,)x"
    R"x( " 10 Constant RADIUS of Turn (ft)                      = ", F7.0, /,)x"
    R"x( " 11 Turn End HEADING CHANGE (deg) (+)=Right,(-)=Left  = ", F7.0, /,)x"
    R"x( " 12 Gardient Decrement due to turn (% value)          = ", F7.2, /,)x"
    R"x( " 13", /,)x"
    R"x( " 14 Turn 2", /,)x"
    R"x( " 15 ------", /,)x"
    R"x( " 16 Turn START TRACK DISTANCE from initial point (ft) = ", F7.0, /,)x"
    R"x( " 17 Constant RADIUS of Turn (ft)                      = ", F7.0, /,)x"
    R"x( " 18 Turn End HEADING CHANGE (deg) (+)=Right,(-)=Left  = ", F7.0, /,)x"
    R"x( " 19 Gardient Decrement due to turn (% value)          = ", F7.2, /,)x"
    R"x( " 20", /,)x"
    R"x( " 21 Turn 3", /,)x"
    R"x( " 22 ------", /,)x"
    R"x( " 23 Turn START TRACK DISTANCE from initial point (ft) = ", F7.0, /,)x"
    R"x( " 24 Constant RADIUS of Turn (ft)                      = ", F7.0, /,)x"
    R"x( " 25 Turn End HEADING CHANGE (deg) (+)=Right,(-)=Left  = ", F7.0, /,)x"
    R"x( " 26 Gardient Decrement due to turn (% value)          = ", F7.2, /,)x"
    R"x( " 28", /,)x"
    R"x( " 29  Apply Greadient decrements during Level Flight   = ", I2, /,)x"
    R"x( " 30                           [ NO = 0.  YES = 1. ]")x");

const FieldList KML_NAME_LINES(R"(/, 1X, "Associated KML output = <OrvekOUT_", A, ".kml>", /)");

const FieldList TABLE_HEADINGS(
    R"(T2, "          LAT         LONG      TRK     Palt     Elev   ", "  Thdg     Time", /,)"
    R"( T2, "   ----------  -----------  --------  -------  -------  ", "------    -----")");

// One row: the point number, then LAT, LONG, TRK, Palt, Elev, Thdg and Time, each in its own
// column so the rows line up under TABLE_HEADINGS.
const FieldList TABLE_ROW(
    "T1, I3, T5, F10.6, T17, F12.6, T30, F8.1, T40, F7.1, T49, F7.1, T58, F6.1, T66, F7.3");

struct PathTable {
  const char* title;
  PathVariant variant;
};

// The tables print in this order, the planned path first and the main path second, whatever the
// variants' numbers are.
constexpr PathTable PATH_TABLES[] = {
    {"Flight Path WITHOUT turning gradient decrement", WithoutDecrement},
    {"Flight Path including turning gradient decrement", WithDecrement},
    {"Left Splay: Path including turning gradient decrement", LeftSplay},
    {"Right Splay: Path including turning gradient decrement", RightSplay},
};

void writeHeading(LineSink& out, const std::string& programVersion) {
  out.writeLines(VERSION_LINE, {"Program ORVEK version ", programVersion});
  out.writeMessage({});
  // Each disclaimer line is written as its own text line, with a blank message before and after
  // the block.
  for (const char* line : DISCLAIMER) out.writeLines(TEXT_LINE, {line});
  out.writeMessage({});
}

// The initializer's order must follow PATH_INPUT_ECHO's fields; a value in the wrong slot prints
// under the wrong label.
void writePathInputEcho(LineSink& out, const PathInput& path) {
  out.writeLines(PATH_INPUT_ECHO,
                 {path.startLatitude, path.startLongitude, path.trueBearing, path.deltaIsa,
                  path.windSpeed, path.windFromDirection, path.splayFlag, path.splayDistance,
                  path.altitudeType});
  out.writeMessage({});
}

// There are fourteen values for TURN_INPUT_ECHO's fourteen fields: the turn count, then the start
// distance, radius, heading change and decrement of each of the three turns, then the level-flight
// flag.
void writeTurnInputEcho(LineSink& out, const TurnInput& input) {
  const auto& t = input.turns;
  out.writeLines(TURN_INPUT_ECHO,
                 {input.turnCount,
                  t[0].startDistance, t[0].radius, t[0].headingChange, t[0].gradientDecrement,
                  t[1].startDistance, t[1].radius, t[1].headingChange, t[1].gradientDecrement,
                  t[2].startDistance, t[2].radius, t[2].headingChange, t[2].gradientDecrement,
                  input.applyDecrementInLevelFlight});
  out.writeMessage({});
}

void writePathTable(LineSink& out, const TrackTable& table, int pointCount,
                    const PathTable& path) {
  out.writeLines(TEXT_LINE, {path.title});
  out.writeLines(TABLE_HEADINGS, {});
  // The variant enum serves as the table's first index.
  const int v = path.variant;
  // The table holds MAX_POINTS points; nothing beyond it is read.
  const int lastPoint = std::min(pointCount, MAX_POINTS);
  // Points are numbered from 1, and that number heads each row.
  for (int p = 1; p <= lastPoint; ++p) {
    out.writeLines(TABLE_ROW, {p, table(v, LAT, p), table(v, LONG, p), table(v, TRK, p),
                               table(v, Palt, p), table(v, Elev, p), table(v, Thdg, p),
                               table(v, Time, p)});
  }
}

}  // namespace

void writeAllTracksReport(LineSink& out, const TrackTable& table, int pointCount,
                            const std::string& programVersion, const std::string& runName,
                            const PathInput& path, const TurnInput& turns) {
  writeHeading(out, programVersion);
  writePathInputEcho(out, path);
  writeTurnInputEcho(out, turns);
  // The run name loses its trailing blanks so the file name closes right after it.
  out.writeLines(KML_NAME_LINES, {withoutTrailingBlanks(runName)});
  // A blank message goes between tables, with none before the first.
  bool first = true;
  for (const PathTable& pathTable : PATH_TABLES) {
    if (!first) out.writeMessage({});
    first = false;
    writePathTable(out, table, pointCount, pathTable);
  }
}

}  // namespace orvek
