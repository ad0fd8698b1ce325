// One registered live instance per component type, found on demand; a duplicate removes itself.
#pragma once

#include "engine/Handle.h"
#include "engine/Log.h"
#include "engine/TypeName.h"
#include "engine/World.h"

namespace rw {

template <class T>
class SceneSingleton : public Component {
 public:
  // The registered instance; looked up among active objects while none is registered.
  static T* Instance() {
    if (T* registered = s_instance.Get()) return registered;
    if (World* world = World::CurrentOrNull()) s_instance = world->FindObjectOfType<T>();
    T* found = s_instance.Get();
    if (!found) Log::Warning(TypeName<T>() + " is nothing");
    return found;
  }

  // True when this is (or has just become) the registered instance; a duplicate destroys itself.
  bool CheckInstance() {
    if (!s_instance.Get()) {
      s_instance = static_cast<T*>(this);
      return true;
    }
    if (Instance() == this) return true;
    Destroy();
    return false;
  }

 protected:
  void OnCreate() override { CheckInstance(); }

 private:
  inline static Handle<T> s_instance;
};

}  // namespace rw
