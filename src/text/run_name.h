// The run name typed on the console or given on the command line.
#pragma once

#include <optional>
#include <string>

#include "text/console.h"

namespace orvek {

// The first name on one typed line, before cutting or padding; no value for
// a blank line.  Blank lines and leading blanks are skipped; the name ends
// at a blank, comma or slash, or runs between matching quotation marks or
// apostrophes (a doubled mark standing for one); the rest of the line is
// ignored.
std::optional<std::string> runNameFromLine(const std::string& line);

// True when the line holds more than the name runNameFromLine takes from it
// (`My run 1` gives `My`): the rest is ignored, and the user is told.
bool lineHoldsMoreThanTheName(const std::string& line);

// Why a name cannot name the KML output file, or empty when it can: a
// slash, a control character (below U+0020, or U+007F), bytes that are
// not UTF-8 text or a Unicode noncharacter (U+FDD0 to U+FDEF, and U+FFFE
// and U+FFFF of every plane).
std::string runNameProblem(const std::string& name);

// The name cut to RUN_NAME_LENGTH characters (never inside a character) and
// padded with blanks to RUN_NAME_LENGTH characters.
std::string fittedRunName(const std::string& name);

// The run name taken from one line, as typed or as given on the command
// line: refused (no value, and `problem` says why) under runNameProblem;
// otherwise fitted, with one warning on the console's report stream when it
// was cut or when the line held more than the name.
std::optional<std::string> runNameOfLine(const std::string& line, Console& console,
                                         std::string& problem);

// The run name given on the command line: the argument whole, blanks
// included; one wholly enclosed in quotation marks or apostrophes is
// unquoted as a typed name is (a doubled mark standing for one).  Refused
// (no value, and `problem` says why) when it is empty or blank, holds more
// than RUN_NAME_LENGTH characters, or under runNameProblem; otherwise
// padded to RUN_NAME_LENGTH characters.
std::optional<std::string> runNameOfArgument(const std::string& argument, std::string& problem);

// The run name of a batch's route folder: the folder's name whole, quotation
// marks included (a folder named 'quoted' runs as 'quoted', so that its
// files carry the folder's name); refused as runNameOfArgument refuses.
std::optional<std::string> runNameOfFolder(const std::string& name, std::string& problem);

// Reads the run name from the console: a refused name is reported and
// asked for again.  No value when the console input ends first.
std::optional<std::string> readRunName(Console& console);

}  // namespace orvek
