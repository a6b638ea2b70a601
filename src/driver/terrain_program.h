// The hand-over of a run with --terrain from `orvek` to `orvek-terrain`, the
// same program built with the terrain check, which lies beside it.
#pragma once

#include <string>
#include <vector>

namespace orvek {

// The file name of the program with the terrain check.
inline constexpr const char* TERRAIN_PROGRAM = "orvek-terrain";

// Replaces this process with the program with the terrain check, in the
// same folder as this program, given the same arguments.  Returns only when
// it cannot be started: throws FileError naming it.
[[noreturn]] void handOverToTerrainProgram(const std::vector<std::string>& arguments);

}  // namespace orvek
