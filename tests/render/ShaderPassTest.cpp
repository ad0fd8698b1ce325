// Render targets and full-screen passes; missing or broken shader files are reported, not fatal.
#include <filesystem>
#include <fstream>

#include <epoxy/gl.h>

#include "OffscreenGl.h"
#include "render/FullscreenPass.h"
#include "render/RenderTarget.h"
#include "render/Renderer.h"
#include "support/TempFolder.h"

namespace rw::test {

// Clears a small off-screen target to green, copies it over the window through a tinting shader,
// and reads the result. The second test feeds the loaders a folder with missing and broken shader
// files. Failures must return false and log one error line each, and drawing with a failed pass
// must stay harmless.
class ShaderPassTest : public OffscreenGl {};

TEST_F(ShaderPassTest, TargetContentReachesTheWindowThroughAPass) {
  Renderer renderer;
  ASSERT_TRUE(renderer.Init());
  RenderTarget target;
  ASSERT_TRUE(target.Resize(256, 256));
  ASSERT_TRUE(target.Resize(256, 256));  // same size keeps the framebuffer
  target.Bind();
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);

  FullscreenPass pass;
  ASSERT_TRUE(pass.Load("copy.frag"));
  pass.SetColor("uTint", Color(1, 0.5f, 1, 1));
  // BeginFrame comes before the pass, so its black clear cannot wipe out what the pass draws.
  renderer.BeginFrame(1080, 1920, Color::Hex(0));
  pass.Draw(target.ColorTexture().Id());
  auto pixels = Screenshot::ReadPixels(1080, 1920);
  // The tint halves the target's full green to about 128. Checking two opposite corners shows that
  // the 256-pixel target is stretched over the whole window.
  EXPECT_TRUE(Near(At(pixels, 1080, 1920, 10, 10), 0, 128, 0));
  EXPECT_TRUE(Near(At(pixels, 1080, 1920, 1070, 1910), 0, 128, 0));
}

TEST_F(ShaderPassTest, MissingOrBrokenShaderLogsOneErrorLine) {
  const test::TempFolder folder("shader");
  const auto& dir = folder.Path();
  // A valid vertex shader is put in place, so the fragment file is the only thing that can fail.
  std::filesystem::copy_file(ShaderProgram::DefaultDirectory() + "/fullscreen.vert", dir / "fullscreen.vert",
                             std::filesystem::copy_options::overwrite_existing);
  std::ofstream(dir / "broken.frag") << "out vec4 fragColor;\nvoid main() { fragColor = nonsense; }\n";
  struct Case {
    const char* file;
    const char* expected;
  } cases[] = {{"nothing-here.frag", "not found"}, {"broken.frag", "does not compile"}};
  for (const Case& c : cases) {
    // A new capture for each case starts with an empty list, so the count of one belongs to this
    // file alone.
    ErrorCapture capture;
    FullscreenPass pass;
    EXPECT_FALSE(pass.Load(c.file, dir.string()));
    EXPECT_FALSE(pass.IsReady());
    pass.Draw(0);  // a failed pass draws nothing and does not crash
    ASSERT_EQ(capture.errors.size(), 1u) << c.file;
    EXPECT_NE(capture.errors[0].find(c.expected), std::string::npos) << capture.errors[0];
    EXPECT_NE(capture.errors[0].find(c.file), std::string::npos) << capture.errors[0];
  }
  ErrorCapture capture;
  Renderer renderer;
  EXPECT_FALSE(renderer.Init(dir.string()));  // no sprite shaders there
  EXPECT_EQ(capture.errors.size(), 1u);
}

}  // namespace rw::test
