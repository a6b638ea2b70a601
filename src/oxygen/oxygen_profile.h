// The oxygen profile of --oxygen: the highest pressure altitude the
// aircraft may fly against the minutes since the start of the route, as
// its oxygen system is certified for.  A text file of rows
// "minutes, altitude_ft"; between rows the limit is linear in time, after
// the last row the last altitude holds.
#pragma once

#include <string>
#include <vector>

#include "text/file_path.h"

namespace orvek {

struct OxygenProfileRow {
  double minutes = 0.0;
  double altitudeFeet = 0.0;
  int line = 0;  // where the file holds it
};

struct OxygenProfile {
  std::string fullPath;
  std::string sha256;  // of the file's bytes
  std::vector<OxygenProfileRow> rows;  // at least two, times rising from 0
};

// Reads the profile, its name taken in `folder`.  The file must be
// a regular file.  Lines that are blank or start with '#' are skipped, and
// so is a first line of column names; every other line holds two numbers
// (a comma, blanks or a tab between them).  Throws FileError naming the
// file, the line and what is wrong: a line that is not two numbers, a value
// that is not a finite number, a first time other than 0, a time that does
// not increase, fewer than two rows.
OxygenProfile readOxygenProfile(const RunFolder& folder, const std::string& name);

// The limit at `minutes` since the start: linear between rows, the last
// altitude after the last row and the first before the first.
double oxygenLimitFeet(const OxygenProfile& profile, double minutes);

}  // namespace orvek
