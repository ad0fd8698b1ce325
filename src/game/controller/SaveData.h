// The player's saved progress and settings, and its JSON form. Fields are read and written
// directly by the screens; fields a newer build added to the JSON are carried through untouched.
// Decoding goes field by field, so one damaged field costs only that field.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
  static constexpr int kMaxContinueNums = 9;
  static constexpr int kLanguageNums = 2;  // Localize::Language has Japanese and English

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
  // nullopt (and the reason) only for text that is not a JSON object. Missing fields take their
  // defaults silently; a field of the wrong type or out of range takes its default (numbers are
  // clamped into range instead), a private score that cannot be read is dropped, and each of
  // these adds "<field>: <what was wrong>" to problems. A language that is not one of the two
  // also clears SettedLanguageSetting, so the title screen asks for it again.
  static std::optional<SaveData> Decode(std::string_view text, std::string* reason = nullptr,
                                        std::vector<std::string>* problems = nullptr);

  bool operator==(const SaveData&) const = default;

 private:
  nlohmann::json _unknownFields = nlohmann::json::object();
};

}  // namespace rw
