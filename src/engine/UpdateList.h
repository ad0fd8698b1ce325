// The components one per-frame hook runs on: only those that can run it (started, enabled, their
// object active), in creation order, so an idle pooled object costs the frame nothing.
#pragma once

#include <cstddef>
#include <vector>

namespace rw {

class Component;

class UpdateList {
 public:
  // has: the component's flag saying it may override the hook.
  explicit UpdateList(bool Component::*has) : _has(has) {}

  void Reserve(size_t n) { _items.reserve(n); }
  // Joins at its creation place; a component already in, or without the hook, stays as it is.
  void Add(Component& c);
  void Remove(Component& c);
  // Calls the hook in order. The list may change meanwhile: a component that joins after the one
  // running still runs this frame, one that leaves before its turn does not.
  void Run(void (Component::*hook)());
  // Destroyed components are skipped at once and dropped here, at the end of the frame.
  void EraseDestroyed();

 private:
  std::vector<Component*>::iterator Find(const Component& c);

  std::vector<Component*> _items;
  bool Component::*_has;
  std::ptrdiff_t _running = -1;  // index of the component running its hook
};

}  // namespace rw
