// Drawing chosen sorting layers apart (what the metaball cameras do): only those layers reach the
// target, in their usual order, and the rest stay queued for the frame.
#include <epoxy/gl.h>

#include "OffscreenGl.h"
#include "render/RenderTarget.h"
#include "render/Renderer.h"
#include "render/ScreenEffects.h"

namespace rw::test {

class MetaballLayersTest : public OffscreenGl {};

TEST_F(MetaballLayersTest, ChosenLayersDrawIntoTheirTargetAndTheRestStayQueued) {
  Renderer renderer;
  ASSERT_TRUE(renderer.Init());
  RenderTarget target;
  ASSERT_TRUE(target.Resize(1080, 1920));
  renderer.BeginFrame(1080, 1920, Color(0, 0, 0, 1));
  auto quad = [&](Vec2 at, Color color, int8_t layer, int16_t order) {
    Sprite s;
    s.position = at;
    s.size = {200, 200};
    s.color = color;
    s.sortingLayer = layer;
    s.sortingOrder = order;
    s.view = Renderer::kScreenView;
    renderer.Batch().Draw(s);
  };
  // Queued out of order: within layer 5, order decides (blue over green) whatever the submission.
  quad({300, 300}, Color(0, 0, 1, 1), 5, 2);
  quad({300, 300}, Color(1, 0, 0, 1), 0, 0);
  quad({350, 300}, Color(0, 1, 0, 1), 5, 1);
  quad({800, 300}, Color(1, 1, 0, 1), -3, 0);
  const size_t queued = renderer.Batch().Queued();

  renderer.ApplyViews();
  ScreenEffects::DrawLayers(renderer, SpriteBatch::LayerRange(4, 6), target);
  // Only the two layer-5 sprites are drawn; the target saw them and nothing else.
  std::vector<uint8_t> pixels(1080 * 1920 * 4);
  target.Bind();
  glReadPixels(0, 0, 1080, 1920, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  auto atTarget = [&](int x, int y) {  // read bottom-up
    const uint8_t* p = &pixels[(size_t(y) * 1080 + size_t(x)) * 4];
    return Pixel{p[0], p[1], p[2]};
  };
  EXPECT_TRUE(Near(atTarget(300, 300), 0, 0, 255)) << "higher order on top";
  EXPECT_TRUE(Near(atTarget(430, 300), 0, 255, 0));
  EXPECT_TRUE(Near(atTarget(800, 300), 0, 0, 0)) << "other layers stay out";
  EXPECT_EQ(renderer.Batch().Queued(), queued);  // kept until the frame's end

  RenderTarget::BindWindow(1080, 1920);
  renderer.EndFrame();
  auto window = Screenshot::ReadPixels(1080, 1920);
  EXPECT_TRUE(Near(At(window, 1080, 1920, 300, 300), 255, 0, 0)) << "the drawn layer is not drawn twice";
  EXPECT_TRUE(Near(At(window, 1080, 1920, 800, 300), 255, 255, 0));
  EXPECT_EQ(renderer.Batch().Queued(), 0u);
}

}  // namespace rw::test
