// Demangling through the C++ ABI, without namespaces or template arguments' namespaces.
#include "engine/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace rw {

std::string DemangledTypeName(const std::type_info& info) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> raw(abi::__cxa_demangle(info.name(), nullptr, nullptr, &status),
                                             std::free);
  std::string full = status == 0 && raw ? raw.get() : info.name();
  // Keep the last name only: rw::SGameController -> SGameController.
  const auto angle = full.find('<');
  const auto scope = full.rfind("::", angle == std::string::npos ? std::string::npos : angle);
  return scope == std::string::npos ? full : full.substr(scope + 2);
}

}  // namespace rw
