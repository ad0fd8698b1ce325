// Sorted by creation number; a change while the hook runs moves the running index with it.
#include "engine/UpdateList.h"

#include <algorithm>

#include "engine/Component.h"

namespace rw {

// Relies on _items being sorted by _order. Returns the component's own place, or the place where
// it would be inserted.
std::vector<Component*>::iterator UpdateList::Find(const Component& c) {
  return std::lower_bound(_items.begin(), _items.end(), c._order,
                          [](const Component* item, uint64_t order) { return item->_order < order; });
}

void UpdateList::Add(Component& c) {
  if (!(c.*_has)) return;
  const auto at = Find(c);
  if (at != _items.end() && *at == &c) return;
  // Running index 2 with an insert at 1 becomes 3, so it still names the same component and its
  // hook is not called twice.
  if (at - _items.begin() <= _running) ++_running;
  _items.insert(at, &c);
}

void UpdateList::Remove(Component& c) {
  const auto at = Find(c);
  if (at == _items.end() || *at != &c) return;
  // If the running component 2 leaves, the index drops to 1 and the loop's step lands on the one
  // that moved into place 2.
  if (at - _items.begin() <= _running) --_running;
  _items.erase(at);
}

void UpdateList::Run(void (Component::*hook)()) {
  for (_running = 0; _running < static_cast<std::ptrdiff_t>(_items.size()); ++_running) {
    Component& c = *_items[static_cast<size_t>(_running)];
    if (!c._started || !c.IsActiveAndEnabled()) continue;  // queued for destruction this frame
    (c.*hook)();
    if (!(c.*_has)) Remove(c);
  }
  // At -1, Add and Remove between runs shift nothing.
  _running = -1;
}

void UpdateList::EraseDestroyed() {
  std::erase_if(_items, [](const Component* c) { return c->_destroyed; });
}

}  // namespace rw
