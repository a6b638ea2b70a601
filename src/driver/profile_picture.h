// The vertical profile picture of --profile, as both builds of the program
// draw it; the terrain figures come from the check where there is one.
#pragma once

#include <optional>

#include "chart/profile_chart.h"
#include "driver/options.h"
#include "driver/run.h"
#include "text/console.h"

namespace orvek {

// The picture of the run as --profile draws it, with the terrain figures
// when there are.
ProfileChartInput profileChartInput(const ProgramOptions& options, const RunData& run,
                                    std::optional<ChartTerrain> terrain);

// Writes OrvekPROFILE_<run name>.svg in the run's folder when --profile
// asks for it.  Throws FileError.
void writeProfilePicture(const ProgramOptions& options, const RunData& run,
                         std::optional<ChartTerrain> terrain);

// The console line that names the picture, when --profile asks for it.
void writeProfilePictureName(const ProgramOptions& options, Console& console,
                             const RunData& run);

}  // namespace orvek
