// One frame's drawing: viewport and clear, the sprite batch with the world, canvas and pixel views,
// the flush, the draw-call figure and screenshots.
#pragma once

#include <string>

#include "engine/Vector.h"
#include "render/Camera2D.h"
#include "render/CanvasView.h"
#include "render/SpriteBatch.h"

namespace rw {

class Renderer {
 public:
  // Sprite::view values set up by BeginFrame.
  static constexpr uint8_t kWorldView = 0;   // world units through the camera
  static constexpr uint8_t kCanvasView = 1;  // UI canvas units
  static constexpr uint8_t kScreenView = 2;  // drawable pixels, origin bottom-left

  // Logs one error line and returns false when the shaders cannot be built.
  bool Init(const std::string& shaderDirectory = ShaderProgram::DefaultDirectory());

  // Binds the window's framebuffer, sizes the views to it and clears it.
  void BeginFrame(int width, int height, Color clear);
  // Hands the views to the batch; call before drawing part of the queue early (screen effects).
  void ApplyViews();
  // Draws everything queued this frame.
  void EndFrame();

  SpriteBatch& Batch() { return _batch; }
  Camera2D& Camera() { return _camera; }
  CanvasView& Canvas() { return _canvas; }
  int Width() const { return _width; }
  int Height() const { return _height; }
  // Draw calls of the last finished frame.
  int DrawCalls() const { return _lastDrawCalls; }

  // Writes the finished frame (call after EndFrame, before the swap) as a PNG.
  bool Screenshot(const std::string& path) const;

 private:
  SpriteBatch _batch;
  Camera2D _camera;
  CanvasView _canvas;
  int _width = 0, _height = 0;
  int _lastDrawCalls = 0;
};

}  // namespace rw
