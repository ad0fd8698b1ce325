// Temporary render targets for effect passes: taken and released every frame, kept for reuse so a
// steady frame creates no framebuffer.
#pragma once

#include <memory>
#include <vector>

#include "render/RenderTarget.h"

namespace rw {

class RenderTargetPool {
 public:
  // A free target of that size (made on first need); null when GL cannot make one.
  RenderTarget* Get(int width, int height);
  void Release(RenderTarget* target);
  // Frees every target (the effects using them are gone).
  void Clear() { _entries.clear(); }
  size_t Size() const { return _entries.size(); }

 private:
  struct Entry {
    RenderTarget target;
    bool inUse = false;
  };
  std::vector<std::unique_ptr<Entry>> _entries;
};

}  // namespace rw
