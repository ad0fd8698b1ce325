// One row of the ranking board: place, name, score and date over a background that marks the
// player's own records and blinks for the score just submitted.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Vector.h"
#include "game/ranking/RankingRows.h"

namespace rw {

class SceneObject;
class UiImage;
class UiText;

class RankingCellUI : public Component {
 public:
  using BGType = RankingRows::BGType;

  // Builds a row (hidden) under the list's content.
  static RankingCellUI& Create(SceneObject& parent, int index);
  static constexpr float kRowHeight = 150;

  void Setup(int rank, const std::string& name, int score, const std::string& date, BGType bgType);
  void SetupAsBrank(int rank);
  void ManualUpdate();
  BGType GetBGType() const { return _bgType; }
  Color BackgroundColor() const;

  // Scene data.
  UiText* _rank = nullptr;
  UiText* _name = nullptr;
  UiText* _score = nullptr;
  UiText* _date = nullptr;
  UiImage* _BGImage = nullptr;
  Color _yourScoreColor = Color::Hex(0xfff0a8);
  float _blinkSpeed = 5;

 protected:
  void OnCreate() override;

 private:
  Color _orgColor{1, 1, 1, 1};
  float _blinkCntr = 0;
  BGType _bgType = BGType::Normal;
};

}  // namespace rw
