// The simulation's build id: lower-case hex SHA-256 of the sources and data files that can change
// play (cmake/SimulationBuildId.cmake says which), the same in every build of the same sources. Two
// builds with one id replay each other's runs; a record of another id cannot be verified here.
#pragma once

#include <string_view>

namespace rw {

std::string_view SimulationBuildId();

}  // namespace rw
