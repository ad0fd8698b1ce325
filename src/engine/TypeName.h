// The plain class name of a type ("SGameController"), for log lines that name a type.
#pragma once

#include <string>
#include <typeinfo>

namespace rw {

std::string DemangledTypeName(const std::type_info& info);

template <class T>
const std::string& TypeName() {
  static const std::string name = DemangledTypeName(typeid(T));
  return name;
}

}  // namespace rw
