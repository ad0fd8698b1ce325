// The UI canvas: the root of a widget tree on the 1080x1920 design canvas. Draws its tree in
// hierarchy order through the renderer's canvas view, in the UI sorting layer above the world;
// canvases sort among themselves by sortOrder. Also owns the shared screen model (window size and
// safe insets) that layout and touch routing read.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "render/CanvasView.h"
#include "render/RenderScene.h"
#include "ui/UiGraphic.h"

namespace rw {

class UiCanvas : public Component, public Drawable {
 public:
  // Above every world sprite layer.
  static constexpr int8_t kSortingLayer = 100;
  // Orders per canvas: each canvas starts its widgets at sortOrder * kOrdersPerCanvas.
  static constexpr int kOrdersPerCanvas = 4096;

  int sortOrder = 0;     // higher canvases draw later and take touches first (0..7)
  bool useSafeArea = true;

  // The window the UI is laid out for; the loop (or a test) sets it. Input's size is used otherwise.
  static void SetScreenSize(int width, int height);
  static void SetSafeInsets(float left, float right, float top, float bottom);
  static const CanvasView& Screen();

  // Where the root's children are laid out, in canvas units.
  Rect RootRect() const;

  void Draw(Renderer& renderer) override;
  // Draws the tree into any batch/view (the renderer path and offscreen passes use it).
  void DrawTree(UiDrawContext& context);
  static void DrawSubtree(SceneObject& object, UiDrawContext& context);

  // Active canvases, highest sortOrder first (touch order).
  static const std::vector<UiCanvas*>& Active();

 protected:
  void OnUpdate() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace rw
