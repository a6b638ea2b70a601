// The program with the terrain check runs its --terrain runs itself.
#include <cstdlib>

#include "driver/terrain_program.h"

namespace orvek {

void handOverTerrainRun(const ProgramOptions&, const std::vector<std::string>&) {
  // Done before the run starts any thread.
  ::unsetenv(TERRAIN_HAND_OVER_MARKER);
}

}  // namespace orvek
