// The program with the terrain check runs its --terrain runs itself.
#include "driver/terrain_program.h"

namespace orvek {

void handOverTerrainRun(const ProgramOptions&, const std::vector<std::string>&) {}

}  // namespace orvek
