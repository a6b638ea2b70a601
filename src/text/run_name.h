// The run name typed on the console.
#pragma once

#include <optional>
#include <string>

#include "text/text_files.h"

namespace orvek {

// Reads the run name: blank lines and leading blanks skipped; the name ends
// at a blank, comma or slash, or runs between matching quotation marks or
// apostrophes (a doubled mark standing for one); the rest of the line is
// ignored; cut or padded to 40 characters.  A quoted name holding a slash
// (or a NUL) cannot be a file name and is asked for again.  No value when
// the console input ends first.
std::optional<std::string> readRunName(Console& console);

// The first name on one typed line, before cutting or padding; no value for
// a blank line.
std::optional<std::string> runNameFromLine(const std::string& line);

}  // namespace orvek
