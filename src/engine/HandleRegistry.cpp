// The slot table behind generational handles.
#include "engine/Handle.h"

#include <vector>

namespace rw {
namespace {
// Keeps one growing table of slots and a list of freed indices. Register reuses a freed index
// before it grows the table, and Release raises the slot's generation, so refs handed out earlier
// stop matching in Resolve.
struct Slot {
  void* target = nullptr;
  uint32_t generation = 1;
};
std::vector<Slot>& Slots() {
  static std::vector<Slot> slots;
  return slots;
}
std::vector<uint32_t>& FreeList() {
  static std::vector<uint32_t> free;
  return free;
}
}  // namespace

SlotRef HandleRegistry::Register(void* target) {
  auto& slots = Slots();
  auto& free = FreeList();
  uint32_t index;
  if (!free.empty()) {
    index = free.back();
    free.pop_back();
  } else {
    index = static_cast<uint32_t>(slots.size());
    slots.push_back({});
  }
  slots[index].target = target;
  return {index, slots[index].generation};
}

void HandleRegistry::Release(SlotRef ref) {
  auto& slots = Slots();
  // A second Release of the same ref finds the generation already moved on and stops here, so the
  // index isn't put on the free list twice.
  if (ref.index >= slots.size() || slots[ref.index].generation != ref.generation) return;
  slots[ref.index].target = nullptr;
  // A wrap past 4294967295 skips 0, which marks a null ref.
  if (++slots[ref.index].generation == 0) slots[ref.index].generation = 1;
  FreeList().push_back(ref.index);
}

void* HandleRegistry::Resolve(SlotRef ref) {
  auto& slots = Slots();
  if (ref.generation == 0 || ref.index >= slots.size()) return nullptr;
  const Slot& s = slots[ref.index];
  return s.generation == ref.generation ? s.target : nullptr;
}

}  // namespace rw
