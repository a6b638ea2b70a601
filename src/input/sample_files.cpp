#include "input/sample_files.h"

#include <string>

#include "text/fixed_fields.h"
#include "text/output_file.h"

namespace orvek {

namespace {

// The sample path input file: every row numbered, rulers on rows 02-03 and
// 39-40, values in columns 56-70 and the point table in columns 11-40.
// Rows 13, 14 and 17 end with one blank.
const char* const SAMPLE_PATH_LINES[] = {
    " 01 ORVEK Path input file <PATH_INPUT.txt>",
    " 02      1         2         3         4         5         6         7",
    " 03 567890123456789012345678901234567890123456789012345678901234567890",
    " 04",
    " 05  Start Position",
    " 06  --------------",
    " 07  Latitude  (deg w/decimal) [(+)=North,(-)=South]  =   -0.030080",
    " 08  Longitude (deg w/decimal) [(+)=East ,(-)=West ]  =  -78.512139",
    " 09  True Bearing  (degrees of angle)                 =  172.69",
    " 10",
    " 11  Delta ISA  (degrees Celcius)                     =  12.",
    " 12",
    " 13  Wind: ",
    " 14  ----               Wind Magnitude value in Knots =  0.0 ",
    " 15    Degrees True bearing from where wind is coming = 090.",
    " 16",
    " 17  Splay: ",
    " 18  -----     0.=Do Not add Splay   1.=Do Add Splay  =   1.",
    " 19            Splay to each side of track (in feet)  = 24305.",
    " 20",
    " 21  Vertical Flight Path Definition:",
    " 22  -------------------------------",
    " 23            Altitude Type                          =   0.",
    " 24  (0.=Pressure Altitude. 1.=True Altitude)",
    " 25",
    " 26  Total amount of track points                     =   6.",
    " 27",
    " 28 *********************************************************",
    " 29 *  ABOVE;.. values will only be read                    *",
    " 30 *  between Columns 56-70, from Rows 07 through 26       *",
    " 31 *                                                       *",
    " 32 *  BELOW;.. values will only be read                    *",
    " 33 *  between Columns 11-20, 21-30, 31-40,                 *",
    " 34 *  from Row 44 until the total amount of track points   *",
    " 35 *                                                       *",
    " 36 * The rest is only reference information.               *",
    " 37 * ASSURE to place the decimal point to ALL entries.     *",
    " 38 *********************************************************",
    " 39      1         2         3         4         5         6         7",
    " 40 567890123456789012345678901234567890123456789012345678901234567890",
    " 41            Track",
    " 42         Distance  Altitude      Time",
    " 43             (ft)      (ft)     (min)",
    " 44   1           0.    29000.       0.0",
    " 45   2       25951.    29000.       0.6",
    " 46   3      119377.    17000.       3.4",
    " 47   4      321798.    17000.      10.0",
    " 48   5      368510.    10000.      11.5",
    " 49   6      617643.    10000.      19.6",
    " 50   7",
};

// The sample turn input file: values in columns 56-70 of rows 05-29.
const char* const SAMPLE_TURN_LINES[] = {
    " 01 ORVEK Path input file <TURN_INPUT.txt>",
    " 02      1         2         3         4         5         6         7",
    " 03 567890123456789012345678901234567890123456789012345678901234567890",
    " 04",
    " 05 Total Amount of Turns   (max of 3 turns allowed)  =      2.",
    " 06",
    " 07 Turn 1",
    " 08 ------",
    " 09 Turn START TRACK DISTANCE from initial point (ft) =  28200.",
    " 10 Constant RADIUS of Turn (ft)                      =  51000.",
    " 11 Turn End HEADING CHANGE (deg) (+)=Right,(-)=Left  =   -105.",
    " 12 Gardient Decrement due to turn (% value)          =    1.10",
    " 13",
    " 14 Turn 2",
    " 15 ------",
    " 16 Turn START TRACK DISTANCE from initial point (ft) = 300100.",
    " 17 Constant RADIUS of Turn (ft)                      =  47000.",
    " 18 Turn End HEADING CHANGE (deg) (+)=Right,(-)=Left  =    175.",
    " 19 Gardient Decrement due to turn (% value)          =    1.10",
    " 20",
    " 21 Turn 3",
    " 22 ------",
    " 23 Turn START TRACK DISTANCE from initial point (ft) = 400100.",
    " 24 Constant RADIUS of Turn (ft)                      =  39250.",
    " 25 Turn End HEADING CHANGE (deg) (+)=Right,(-)=Left  =     30.",
    " 26 Gardient Decrement due to turn (% value)          =    1.10",
    " 27",
    " 28",
    " 29  Apply Greadient decrements during Level Flight   =      0.",
    " 30                           [ NO = 0.  YES = 1. ]",
    " 31",
    " 32          ~ note: for a 1.1% gradient decrement, ~",
    " 33          ~       Do enter the value \"1.1\".      ~",
    " 34          ~       Do NOT enter \"0.011\".          ~",
    " 35",
    " 36 *********************************************************",
    " 37 *  ABOVE;.. values will only be read                    *",
    " 38 *  between Columns 56-70, from Rows 05 through 29       *",
    " 39 *                                                       *",
    " 40 * The rest is only reference information.               *",
    " 41 * ASSURE to place the decimal point to ALL entries.     *",
    " 42 *********************************************************",
};

template <std::size_t N>
std::string joinLines(const char* const (&lines)[N]) {
  std::string text;
  for (const char* line : lines) {
    text += line;
    text += LINE_END;
  }
  return text;
}

void writeSampleFile(const RunFolder& folder, const std::string& name, const std::string& text) {
  OutputTextFile file(folder, name);
  file.write(text);
  file.close();
}

}  // namespace

std::string samplePathInputText() { return joinLines(SAMPLE_PATH_LINES); }

std::string sampleTurnInputText() { return joinLines(SAMPLE_TURN_LINES); }

void writeSampleFiles(const RunFolder& folder) {
  writeSampleFile(folder, SAMPLE_PATH_INPUT_FILE, samplePathInputText());
  writeSampleFile(folder, SAMPLE_TURN_INPUT_FILE, sampleTurnInputText());
}

}  // namespace orvek
