// The five data tables loaded together from CSV files, checked as a whole, and the lookups the
// game controller offers on them. The caller passes the state a lookup depends on (mode, stage,
// cycle), so this class holds nothing but the tables.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>

#include "game/controller/ChallengeModeData.h"
#include "game/controller/ComboDataExcelData.h"
#include "game/controller/GameDataExcelData.h"
#include "game/controller/LocalizedTextExcelData.h"
#include "game/controller/StageDataExcelData.h"

namespace rw {

// A table that cannot be used: what() reads "file:line: reason".
class TableLoadError : public std::runtime_error {
 public:
  TableLoadError(std::string file, int line, std::string reason);
  const std::string& File() const { return _file; }
  int Line() const { return _line; }
  const std::string& Reason() const { return _reason; }

 private:
  std::string _file;
  int _line;
  std::string _reason;
};

class GameTables {
 public:
  enum class Mode { Normal = 0, Challenge = 1 };

  // Appearance weights indexed by the enemy kind (Red, Yellow, Blue, Item_Flush): 3 entries in
  // stage mode, 4 in challenge mode. Fixed storage so lookups never allocate.
  struct EnemyAppearanceRatio {
    std::array<float, 4> values{};
    std::size_t size = 0;
    std::span<const float> Span() const { return {values.data(), size}; }
  };

  static constexpr int kMaxWorldNums = 9;
  static constexpr int kMaxStagePerOneWorld = 3;
  static constexpr int kStageNums = kMaxWorldNums * kMaxStagePerOneWorld;
  // Background and level-music variants ("msc_Level1" to "msc_Level3").
  static constexpr int kBackgroundTypeNums = 3;

  static constexpr const char* kStageFile = "StageData.csv";
  static constexpr const char* kChallengeFile = "ChallengeModeData.csv";
  static constexpr const char* kGameDataFile = "GameData.csv";
  static constexpr const char* kComboFile = "ComboData.csv";
  static constexpr const char* kLocalizedTextFile = "LocalizedText.csv";

  // Loads and checks all five tables from a folder; throws TableLoadError naming the first fault.
  static GameTables LoadFromFolder(const std::filesystem::path& folder);
  // The shipped tables: data/tables of the data root.
  static std::filesystem::path DefaultFolder();

  const StageDataExcelData::Param* ToStageData(int stage) const;
  // Clamped to the rows there are: past the last cycle the last row holds.
  const ChallengeModeData::Param* ToChallengeModeData(int cycleNum) const;
  EnemyAppearanceRatio ToEnemyAppearenceRatio(int stageOrCycleNum, Mode mode) const;
  int ToItemDuration(int stageOrCycleNum, Mode mode) const;
  float ToScore(int combo) const;
  int ToStageNumMax() const;
  static std::string ToStageNumStr(int stageIdx);

  const rw::GameDataExcelData::Param& GameDataExcelData() const;
  const StageDataExcelData& StageExcelData() const { return _stage; }
  const ChallengeModeData& ChallengeModeExcelData() const { return _challenge; }
  const ComboDataExcelData& ComboExcelData() const { return _combo; }
  const rw::LocalizedTextExcelData& LocalizedTextExcelData() const { return _localizedText; }

 private:
  GameTables() = default;  // only LoadFromFolder makes one: the game never runs on half a table

  StageDataExcelData _stage;
  ChallengeModeData _challenge;
  rw::GameDataExcelData _gameData;
  ComboDataExcelData _combo;
  rw::LocalizedTextExcelData _localizedText;
};

}  // namespace rw
