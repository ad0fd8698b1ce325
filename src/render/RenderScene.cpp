// Registration lists of what draws; swap-removal keeps them allocation-free once grown, and sprites
// know their place in theirs, so putting many away at once costs no searching.
#include "render/RenderScene.h"

#include <algorithm>

#include "render/Renderer.h"
#include "render/SpriteRenderer.h"

namespace rw {
namespace {
std::vector<SpriteRenderer*>& Sprites() {
  static std::vector<SpriteRenderer*> list = [] {
    std::vector<SpriteRenderer*> v;
    v.reserve(4096);
    return v;
  }();
  return list;
}
std::vector<Drawable*>& Drawables() {
  static std::vector<Drawable*> list = [] {
    std::vector<Drawable*> v;
    v.reserve(256);
    return v;
  }();
  return list;
}
template <class T>
void SwapRemove(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it == list.end()) return;
  *it = list.back();
  list.pop_back();
}
}  // namespace

void RenderScene::Add(SpriteRenderer* sprite) {
  if (sprite->_sceneIndex >= 0) return;
  sprite->_sceneIndex = static_cast<int>(Sprites().size());
  Sprites().push_back(sprite);
}

void RenderScene::Remove(SpriteRenderer* sprite) {
  const int index = sprite->_sceneIndex;
  if (index < 0) return;
  // The same swap-removal as the drawables get, by index instead of by search.
  std::vector<SpriteRenderer*>& sprites = Sprites();
  SpriteRenderer* last = sprites.back();
  sprites[static_cast<size_t>(index)] = last;
  last->_sceneIndex = index;
  sprites.pop_back();
  sprite->_sceneIndex = -1;
}
void RenderScene::Add(Drawable* drawable) { Drawables().push_back(drawable); }
void RenderScene::Remove(Drawable* drawable) { SwapRemove(Drawables(), drawable); }
size_t RenderScene::SpriteCount() { return Sprites().size(); }

void RenderScene::Submit(Renderer& renderer) {
  SpriteBatch& batch = renderer.Batch();
  // The batch sorts by layer and order; ties keep this (registration) order.
  for (const SpriteRenderer* s : Sprites()) batch.Draw(s->ToSprite());
  for (Drawable* d : Drawables()) d->Draw(renderer);
}

}  // namespace rw
