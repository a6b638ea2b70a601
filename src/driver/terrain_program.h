// The hand-over of a run with --terrain or --obstacles from `orvek` to `orvek-terrain`, the
// same program built with the terrain check, which lies beside it.
#pragma once

#include <string>
#include <vector>

#include "driver/options.h"

namespace orvek {

// The file name of the program with the terrain check.
inline constexpr const char* TERRAIN_PROGRAM = "orvek-terrain";

// The environment variable `orvek` sets for the program it hands a run
// over to.  A program without the terrain check that finds it set was
// itself started by a hand-over: the file beside it named orvek-terrain is
// not the program with the check, and handing over again would go round
// for ever.
inline constexpr const char* TERRAIN_HAND_OVER_MARKER = "ORVEK_TERRAIN_HAND_OVER";

// In `orvek`: a run with --terrain or --obstacles replaces this process with the program
// with the terrain check, the file orvek-terrain in the folder of this
// program's own file (found through /proc/self/exe only), given the same
// arguments; returns only when that cannot be done, throwing FileError
// naming the program: it cannot be found or started, or this process was
// itself started by a hand-over.  In `orvek-terrain`, which has the check:
// takes the hand-over marker out of the environment, so that nothing it
// starts inherits it.
void handOverTerrainRun(const ProgramOptions& options, const std::vector<std::string>& arguments);

}  // namespace orvek
