// The developer panels' host: a canvas kept across scene loads that opens the debug option panel
// and the tuning panel in turn on the F1 key. It exists in debug builds, and in release builds only
// when the game was started with --debug. Each page is built afresh when it opens, so it shows the
// controller's values of that moment; slider ranges come from data/scenes/DebugPanels.toml.
#pragma once

#include "engine/Component.h"
#include "engine/Vector.h"

namespace rw {

class DebugOptionUI;
class SceneObject;
class SettingParamsUI;
class World;

class DebugPanels : public Component {
 public:
  enum class Page { Hidden, Options, Tuning };
  static constexpr const char* kObjectName = "DebugPanels";
  static constexpr int kCanvasSortOrder = 6;  // under the advert panel, over every screen

  // Slider ranges (min, max), overridden by the scene data's [ranges] section.
  struct Ranges {
    Vec3 startStageIdx{0, 26, 0};
    Vec3 timer{0, 300, 0};
    Vec3 playerLoopSpeed{0, 1, 0};
    Vec3 playerLoopSpeedFast{0, 1, 0};
    Vec3 playerLoopSpeedInfection{1, 30, 0};
    Vec3 playerStaminaMax{0, 10, 0};
    Vec3 enemyBaseCreateSeconds{0.1f, 5, 0};
    Vec3 enemyPathSpeed{0, 10, 0};
    Vec3 enemyBulletNums{0, 12, 0};
    Vec3 enemySpeed{0, 10, 0};
    Vec3 enemyBulletSpeed{0, 10, 0};
    Vec3 enemyDecayTime{1, 30, 0};
  };

  static bool IsEnabled();
  // The host of this world, made on first use; none when the panels are not enabled.
  static DebugPanels* Ensure(World& world);

  void Open(Page page);
  Page Current() const { return _current; }
  // The open page's panel, or none.
  DebugOptionUI* Options() const { return _options; }
  SettingParamsUI* Tuning() const { return _tuning; }

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void OnUpdate() override;

 private:
  SceneObject& BuildPage(const char* titleKey, int rows);
  void BuildOptions();
  void BuildTuning();

  Ranges _ranges;
  Page _current = Page::Hidden;
  SceneObject* _page = nullptr;
  DebugOptionUI* _options = nullptr;
  SettingParamsUI* _tuning = nullptr;
};

}  // namespace rw
