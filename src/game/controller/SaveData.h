// The player's saved progress and settings, and its JSON form. Fields are read and written
// directly by the screens; fields a newer build added to the JSON are carried through untouched.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/controller/RankingTestObject.h"

namespace rw {

class SaveData {
 public:
  enum Flag : int {
    Tutorial_RedNicotine = 1,
    Tutorial_YellowNicotine = 2,
    Tutorial_BlueNicotine = 4,
    Tutorial_StateSelect = 8,
    SettedLanguageSetting = 16,
  };

  static constexpr const char* kDefaultUserName = "NO NAME";
  static constexpr int kPrivateScoreNums = 10;

  int _maxContinue = 2;
  int _openedStageIdx = 0;
  int _language = 0;  // Localize::Language
  float _seVolume = 1;
  float _bgmVolume = 1;
  std::string _userName = kDefaultUserName;
  int _flag = 0;
  std::array<RankingTestObject::Score, kPrivateScoreNums> _privateScores{};

  bool HasFlag(Flag flag) const { return (_flag & flag) != 0; }
  void SetFlag(Flag flag) { _flag |= flag; }

  std::string Encode() const;
  // nullopt (and the reason) for text that is not a save record: not JSON, a field of the wrong
  // type, more than ten private scores, a score with a broken date. Missing fields take defaults.
  static std::optional<SaveData> Decode(std::string_view text, std::string* reason = nullptr);

  bool operator==(const SaveData&) const = default;

 private:
  nlohmann::json _unknownFields = nlohmann::json::object();
};

}  // namespace rw
