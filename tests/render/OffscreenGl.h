// Test fixture: one hidden 1080x1920 window with a GL context, shared by a suite.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"

#include "platform/Window.h"
#include "render/Screenshot.h"

namespace rw::test {

// Collects error lines (and keeps stderr quiet) while alive.
class ErrorCapture {
 public:
  ErrorCapture() {
    Log::SetStderrEnabled(false);
    Log::SetListener([this](Log::Level level, std::string_view text) {
      if (level == Log::Level::Error) errors.emplace_back(text);
    });
  }
  ~ErrorCapture() {
    Log::SetListener({});
    Log::SetStderrEnabled(true);
  }
  std::vector<std::string> errors;
};

class OffscreenGl : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_window = std::make_unique<Window>();
    Window::Config config;
    config.headless = true;
    ASSERT_TRUE(s_window->Open(config)) << s_window->LastError();
  }
  static void TearDownTestSuite() { s_window.reset(); }

  struct Pixel {
    uint8_t r, g, b;
  };
  // x, y in screen convention: origin bottom-left.
  static Pixel At(const std::vector<uint8_t>& topDown, int width, int height, int x, int y) {
    const uint8_t* p = &topDown[(size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4];
    return {p[0], p[1], p[2]};
  }
  static bool Near(Pixel p, int r, int g, int b, int tolerance = 3) {
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
  }

  static inline std::unique_ptr<Window> s_window;
};

}  // namespace rw::test
