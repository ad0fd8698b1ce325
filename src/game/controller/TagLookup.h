// Finds the first component of a type on the active scene objects that carry a tag.
#pragma once

#include <string>

#include "engine/Log.h"
#include "engine/TypeName.h"
#include "engine/World.h"

namespace rw {

class TagLookup {
 public:
  template <class T>
  static T* FindWithTag(const std::string& tag) {
    T* result = nullptr;
    if (World* world = World::CurrentOrNull()) {
      world->VisitObjectsWithTag(tag, [&](SceneObject& o) {
        result = o.GetComponent<T>();
        return result != nullptr;
      });
    }
    if (!result) Log::Warning(TypeName<T>() + " not found in tag \"" + tag + "\".");
    return result;
  }
};

}  // namespace rw
