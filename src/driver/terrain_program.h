// The hand-over of a run with --terrain from `orvek` to `orvek-terrain`, the
// same program built with the terrain check, which lies beside it.
#pragma once

#include <string>
#include <vector>

#include "driver/options.h"

namespace orvek {

// The file name of the program with the terrain check.
inline constexpr const char* TERRAIN_PROGRAM = "orvek-terrain";

// In `orvek`: a run with --terrain replaces this process with the program
// with the terrain check, in the same folder as this program, given the same
// arguments; returns only when that cannot be started, throwing FileError
// naming it.  In `orvek-terrain`, which has the check: does nothing.
void handOverTerrainRun(const ProgramOptions& options, const std::vector<std::string>& arguments);

}  // namespace orvek
