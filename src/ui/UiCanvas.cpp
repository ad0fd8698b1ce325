// Canvas drawing and the screen model.
#include "ui/UiCanvas.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "render/Renderer.h"
#include "ui/UiCanvasGroup.h"
#include "ui/UiInput.h"
#include "ui/UiScrollList.h"

namespace rw {

namespace {

// Keeps one screen model and one list of enabled canvases for the whole process, and draws a
// canvas by walking its object tree depth first. Draw first sets the model from the renderer's
// size, then hands a single context down the tree, so the running sorting order and the inherited
// alpha carry on from widget to widget. Enabling puts a canvas in both the list and the render
// scene, and disabling takes it out of both.
CanvasView& ScreenModel() {
  static CanvasView view;
  return view;
}
bool& ScreenSizeSet() {
  static bool set = false;
  return set;
}
std::vector<UiCanvas*>& Canvases() {
  static std::vector<UiCanvas*> list = [] {
    std::vector<UiCanvas*> v;
    v.reserve(16);
    return v;
  }();
  return list;
}

}  // namespace

void UiCanvas::SetScreenSize(int width, int height) {
  ScreenModel().SetViewport(width, height);
  ScreenSizeSet() = true;
}

void UiCanvas::SetSafeInsets(float left, float right, float top, float bottom) {
  ScreenModel().SetSafeInsets(left, right, top, bottom);
}

const CanvasView& UiCanvas::Screen() {
  // Until SetScreenSize has been called, each call takes the input's size again; the flag is left
  // unset here, so an explicit size can still take over later.
  if (!ScreenSizeSet())
    if (World* world = World::CurrentOrNull(); world && world->GetInput().ScreenWidth() > 0)
      ScreenModel().SetViewport(world->GetInput().ScreenWidth(), world->GetInput().ScreenHeight());
  return ScreenModel();
}

Rect UiCanvas::RootRect() const { return useSafeArea ? Screen().SafeRect() : Screen().VisibleRect(); }

const std::vector<UiCanvas*>& UiCanvas::Active() {
  // sortOrder may change after a canvas is enabled; an insertion sort keeps it cheap and allocation-free.
  auto& list = Canvases();
  // Sorts descending and leaves equal orders in the order they were enabled: 0, 2, 1 becomes 2, 1,
  // 0.
  for (size_t i = 1; i < list.size(); ++i)
    for (size_t k = i; k > 0 && list[k]->sortOrder > list[k - 1]->sortOrder; --k) std::swap(list[k], list[k - 1]);
  return list;
}

void UiCanvas::OnUpdate() { UiInput::Update(GetWorld()); }

void UiCanvas::OnEnable() {
  auto& list = Canvases();
  list.push_back(this);
  RenderScene::Add(static_cast<Drawable*>(this));
}

void UiCanvas::OnDisable() {
  auto& list = Canvases();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  RenderScene::Remove(static_cast<Drawable*>(this));
}

void UiCanvas::Draw(Renderer& renderer) {
  // The layout follows the window being drawn.
  if (renderer.Width() > 0) SetScreenSize(renderer.Width(), renderer.Height());
  UiDrawContext context;
  context.batch = &renderer.Batch();
  context.view = Renderer::kCanvasView;
  context.pixelsPerUnit = renderer.Canvas().Scale();
  context.windowWidth = renderer.Width();
  context.windowHeight = renderer.Height();
  DrawTree(context);
}

void UiCanvas::DrawTree(UiDrawContext& context) {
  context.sortingLayer = kSortingLayer;
  // Order 0 starts at -32767, order 1 at -28671 and order 7 at -4095, so the clamp keeps the start
  // within int16_t.
  context.sortingOrder = int16_t(std::clamp(sortOrder, 0, 7) * kOrdersPerCanvas - 32768 + 1);
  DrawSubtree(Object(), context);
}

void UiCanvas::DrawSubtree(SceneObject& object, UiDrawContext& context) {
  if (!object.ActiveSelf()) return;
  // Saved so that siblings do not inherit this group's alpha: a 0.5 group inside another 0.5 group
  // draws at 0.25, then goes back to 0.5. The sorting order is deliberately not restored.
  const float alpha = context.alpha;
  if (auto* group = object.GetComponent<UiCanvasGroup>()) context.alpha *= group->alpha;
  if (context.alpha > 0) {
    UiScrollList* list = nullptr;
    for (const auto& component : object.Components()) {
      if (!component->Enabled() || component->IsDestroyed()) continue;
      if (auto* graphic = dynamic_cast<UiGraphic*>(component.get())) graphic->DrawUi(context);
      if (auto* l = dynamic_cast<UiScrollList*>(component.get())) list = l;
    }
    if (list) {
      list->DrawContent(context);
    } else {
      for (Transform* child : object.GetTransform().Children()) DrawSubtree(child->Object(), context);
    }
  }
  context.alpha = alpha;
}

}  // namespace rw
