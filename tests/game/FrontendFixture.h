// A world with the game controller (fresh save record, Japanese) for the front-end screen tests,
// helpers to run frames and find widgets by object name, and an advert service that answers at once.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/AdvertService.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/controller/SUniqueGameController.h"
#include "game/controller/Localize.h"
#include "ui/UiInput.h"

namespace rw::test {

// An advert service that answers every Show at once with a set result.
class ImmediateAdverts : public AdvertService {
 public:
  bool ready = false;
  ShowResult result = ShowResult::Finished;
  int shown = 0;
  bool IsSupported() const override { return true; }
  void Initialize(const std::string&) override {}
  bool IsInitialized() const override { return true; }
  bool IsReady(std::string_view) const override { return ready; }
  void Show(std::string_view, ResultCallback onResult) override {
    ++shown;
    onResult(result);
  }
  bool IsShowing() const override { return false; }
};

class FrontendFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    UiInput::Reset();
    Log::SetStderrEnabled(false);
    Log::SetListener([this](Log::Level, std::string_view t) { logLines.emplace_back(t); });
    {
      World::CreationBatch batch(world);
      SceneObject& o = world.CreateObject("GameController");
      o.AddComponent<SGameController>();
      o.AddComponent<SUniqueGameController>();
    }
    controller = SUniqueGameController::Instance();
    ASSERT_NE(controller, nullptr);
    *controller->_currentSaveData = SaveData{};
  }
  void TearDown() override {
    Localize::Bind(nullptr, {});  // the lookup holds the controller, which goes with the world
    Log::SetListener({});
    Log::SetStderrEnabled(true);
    Time::Reset();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step();
  }
  template <class T>
  T& Find(const std::string& name) {
    SceneObject* o = world.FindObject(name);
    EXPECT_NE(o, nullptr) << name;
    T* t = o ? o->GetComponent<T>() : nullptr;
    EXPECT_NE(t, nullptr) << name;
    return *t;
  }
  bool Logged(const std::string& line) const {
    for (const std::string& l : logLines)
      if (l == line) return true;
    return false;
  }

  World world;
  SUniqueGameController* controller = nullptr;
  std::vector<std::string> logLines;
};

}  // namespace rw::test
