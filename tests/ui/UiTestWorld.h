// Test fixture: a world with one full-size canvas and helpers that feed one frame of touches.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "engine/Time.h"
#include "engine/World.h"
#include "ui/UiCanvas.h"
#include "ui/UiFactory.h"
#include "ui/UiInput.h"

namespace rw::test {

class UiTestWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    UiInput::Reset();
    UiCanvas::SetScreenSize(1080, 1920);
    UiCanvas::SetSafeInsets(0, 0, 0, 0);
    world.GetInput().SetScreenSize(1080, 1920);
    canvas = &UiFactory::Canvas(world, "Canvas");
  }
  void TearDown() override { UiInput::Reset(); }

  SceneObject& Root() { return canvas->Object(); }

  // One frame; feed gets the input model between its frame begin and end.
  void Frame(const std::function<void(Input&)>& feed = {}) {
    Input& input = world.GetInput();
    input.BeginFrame();
    if (feed) feed(input);
    input.EndFrame();
    world.Step();
  }
  // Canvas units (y up) to the platform's pixels (y down) at 1080x1920.
  static float Y(float canvasY) { return 1920 - canvasY; }
  void Down(Vec2 p) { Frame([&](Input& in) { in.OnMouseButton(0, true, p.x, Y(p.y)); }); }
  void Move(Vec2 p) { Frame([&](Input& in) { in.OnMouseMove(p.x, Y(p.y)); }); }
  void Up(Vec2 p) { Frame([&](Input& in) { in.OnMouseButton(0, false, p.x, Y(p.y)); }); }
  void Tap(Vec2 p) {
    Down(p);
    Up(p);
  }

  World world;
  UiCanvas* canvas = nullptr;
};

}  // namespace rw::test
