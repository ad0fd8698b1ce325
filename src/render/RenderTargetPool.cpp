// Temporary render targets for effect passes.
#include "render/RenderTargetPool.h"

namespace rw {

// Lends out a free target of exactly the requested size or makes a new one, returning null if that
// fails. A reused target still holds its earlier picture, and entries are allocated separately, so
// lent pointers survive the list growing.
RenderTarget* RenderTargetPool::Get(int width, int height) {
  for (auto& entry : _entries) {
    if (!entry->inUse && entry->target.Width() == width && entry->target.Height() == height) {
      entry->inUse = true;
      return &entry->target;
    }
  }
  auto entry = std::make_unique<Entry>();
  if (!entry->target.Resize(width, height)) return nullptr;
  entry->inUse = true;
  _entries.push_back(std::move(entry));
  return &_entries.back()->target;
}

void RenderTargetPool::Release(RenderTarget* target) {
  for (auto& entry : _entries)
    if (&entry->target == target) entry->inUse = false;
}

}  // namespace rw
