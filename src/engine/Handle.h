// Generational handles: references that resolve to null once their target is destroyed.
#pragma once

#include <cstdint>
#include <type_traits>

namespace rw {

class SceneObject;
class Component;

struct SlotRef {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 never names a live slot
  constexpr bool operator==(const SlotRef&) const = default;
};

// One table of slots for every scene object and component. Registration happens when they are
// made (level set-up), never per frame.
class HandleRegistry {
 public:
  static SlotRef Register(void* target);
  static void Release(SlotRef ref);
  static void* Resolve(SlotRef ref);
};

template <class T>
class Handle {
  // Resolved lazily so a handle to a type still being declared is fine.
  template <class U>
  using Base = std::conditional_t<std::is_base_of_v<Component, U>, Component, SceneObject>;

 public:
  Handle() = default;
  Handle(T* target) : _ref(target ? static_cast<const Base<T>*>(target)->Slot() : SlotRef{}) {}  // NOLINT
  T* Get() const {
    void* p = HandleRegistry::Resolve(_ref);
    return p ? static_cast<T*>(static_cast<Base<T>*>(p)) : nullptr;
  }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Handle& o) const { return _ref == o._ref; }

 private:
  SlotRef _ref;
};

}  // namespace rw
