// Sprite renderer placement from the transform.
#include "render/SpriteRenderer.h"

#include "engine/SceneObject.h"
#include "render/RenderScene.h"

namespace rw {

// Feeds the scene's drawing from a component: enabling and disabling register it with RenderScene,
// and ToSprite builds a Sprite from the current transform and fields, so changes show the next
// time it is called.
Sprite SpriteRenderer::ToSprite() const {
  const Transform& t = GetTransform();
  const Vec3 scale = t.LossyScale();
  Sprite s;
  s.region = region;
  s.position = t.Position().xy();
  s.size = size;
  s.scale = {scale.x, scale.y};
  // Solid quads have no region to supply a pivot and are centred.
  s.pivot = region ? region->pivot : Vec2{0.5f, 0.5f};
  s.rotation = t.RotationZ();
  s.flipX = flipX;
  s.flipY = flipY;
  s.color = color;
  s.blend = blend;
  s.sortingLayer = sortingLayer;
  s.sortingOrder = sortingOrder;
  s.view = view;
  return s;
}

void SpriteRenderer::OnEnable() { RenderScene::Add(this); }
void SpriteRenderer::OnDisable() { RenderScene::Remove(this); }

}  // namespace rw
