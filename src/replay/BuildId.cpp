// The id itself is written at build time into a generated header.
#include "replay/BuildId.h"

#include "SimulationBuildIdValue.h"

namespace rw {

std::string_view SimulationBuildId() { return RW_SIMULATION_BUILD_ID; }

}  // namespace rw
