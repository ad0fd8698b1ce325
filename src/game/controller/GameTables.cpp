// Loading, checking and looking up the five data tables.
#include "game/controller/GameTables.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <type_traits>

#include "engine/NumberText.h"
#include "game/controller/CsvReader.h"
#include "platform/DataRoot.h"

namespace rw {

// Turns five CSV files into one immutable set of tables, or throws TableLoadError at the first
// fault. Each file is read whole, split into records, matched against its row type's columns and
// converted field by field, then checked for values play cannot use. File line numbers travel
// beside the rows until the checks are done and are then dropped. The lookups at the end lean on
// those checks: they take the first row of a list without testing for an empty one, and they rely
// on key order, so loosening a check can break a lookup.
TableLoadError::TableLoadError(std::string file, int line, std::string reason)
    : std::runtime_error(file + ":" + std::to_string(line) + ": " + reason),
      _file(std::move(file)),
      _line(line),
      _reason(std::move(reason)) {}

namespace {

// Keeps line numbers outside the table because they matter only while it is being checked.
// rowLines[i] belongs to row i of the first sheet; it cannot be worked out from i, since blank
// lines and quoted line breaks shift the rows.
template <class Table>
struct LoadedTable {
  Table table;
  std::vector<int> rowLines;  // file line of each row of the first sheet
  int endLine = 1;            // the line after the last row, for faults about missing rows
};

// Strips spaces and tabs only. The result is a view into the caller's text, so it must not outlive
// that text; an all-blank input gives an empty view.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// from_chars takes no leading plus, so it is removed first. The whole field has to be used up:
// "12x" stops at the x and "1.5" at the point, and both are refused, as are an empty field and a
// number too large for int.
bool ParseValue(std::string_view text, int& out) {
  text = Trim(text);
  if (text.starts_with('+')) text.remove_prefix(1);
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// Infinities and NaN are refused here, so the range checks further on compare finite numbers only.
bool ParseValue(std::string_view text, float& out) {
  text = Trim(text);
  if (text.starts_with('+')) text.remove_prefix(1);
  return NumberText::ParseFloat(text, out) && std::isfinite(out);
}

// Just these spellings count; "TrUe" or "yes" returns false and leaves out unchanged.
bool ParseValue(std::string_view text, bool& out) {
  text = Trim(text);
  if (text == "TRUE" || text == "true" || text == "True" || text == "1") {
    out = true;
    return true;
  }
  if (text == "FALSE" || text == "false" || text == "False" || text == "0") {
    out = false;
    return true;
  }
  return false;
}

// Text is taken as it stands, outer spaces included, which is why CheckTexts trims for itself. It
// cannot fail.
bool ParseValue(std::string_view text, std::string& out) {
  out.assign(text);
  return true;
}

// Needs a branch for each type a TableColumn can hold. The last return serves std::string, whose
// ParseValue does not fail, so that wording never reaches a message.
template <class T>
const char* KindName() {
  if constexpr (std::is_same_v<T, int>) return "a whole number";
  if constexpr (std::is_same_v<T, float>) return "a number";
  if constexpr (std::is_same_v<T, bool>) return "TRUE or FALSE";
  return "a text";
}

std::string ReadWholeFile(const std::filesystem::path& path, const std::string& fileName) {
  // Binary mode keeps the bytes as they are in the file; CsvReader handles both CRLF and LF
  // itself.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw TableLoadError(fileName, 0, "cannot be opened");
  std::ostringstream content;
  content << in.rdbuf();
  // An empty file is no read error: it comes back as an empty string, and LoadTable then reports
  // the missing header row.
  if (in.bad()) throw TableLoadError(fileName, 0, "cannot be read");
  return std::move(content).str();
}

// Works for any table whose Param offers Columns(), so a new column needs only a field and an
// entry there. Ranges and keys are left to the Check functions.
template <class Table>
LoadedTable<Table> LoadTable(const std::filesystem::path& folder, const std::string& fileName) {
  using Param = typename Table::Param;
  constexpr auto kColumns = Param::Columns();

  const std::string text = ReadWholeFile(folder / fileName, fileName);
  std::vector<CsvReader::Record> records;
  try {
    records = CsvReader::Parse(text);
  } catch (const CsvReader::Error& e) {
    // CsvReader knows the line but not the file, so its error is rethrown with the name added.
    throw TableLoadError(fileName, e.Line(), e.what());
  }
  if (records.empty()) throw TableLoadError(fileName, 1, "no header row");

  const CsvReader::Record& header = records.front();
  if (header.fields.size() != kColumns.size()) {
    throw TableLoadError(fileName, header.line,
                         "header has " + std::to_string(header.fields.size()) + " columns, expected " +
                             std::to_string(kColumns.size()));
  }
  // Columns must come in the order of Columns(), because the rows below are filled by position and
  // not by header name. Two swapped columns of the same type would otherwise load without
  // complaint into the wrong fields.
  for (std::size_t i = 0; i < kColumns.size(); ++i) {
    if (Trim(header.fields[i]) != kColumns[i].name) {
      throw TableLoadError(fileName, header.line,
                           "column " + std::to_string(i + 1) + " is \"" + header.fields[i] +
                               "\", expected \"" + std::string(kColumns[i].name) + "\"");
    }
  }

  LoadedTable<Table> loaded;
  auto& sheet = loaded.table.sheets.emplace_back();
  sheet.name = std::filesystem::path(fileName).stem().string();
  // The subtraction cannot wrap round, because an empty record list has already been refused.
  sheet.list.reserve(records.size() - 1);
  loaded.rowLines.reserve(records.size() - 1);
  for (std::size_t r = 1; r < records.size(); ++r) {
    const CsvReader::Record& record = records[r];
    if (record.fields.size() != kColumns.size()) {
      throw TableLoadError(fileName, record.line,
                           std::to_string(record.fields.size()) + " columns, expected " +
                               std::to_string(kColumns.size()));
    }
    Param& row = sheet.list.emplace_back();
    for (std::size_t i = 0; i < kColumns.size(); ++i) {
      // The column holds a pointer to a member of one of four types. visit calls the lambda with
      // the actual one, and the type of the field it reaches picks the ParseValue overload and the
      // wording of the error.
      std::visit(
          [&](auto member) {
            auto& field = row.*member;
            if (!ParseValue(record.fields[i], field)) {
              throw TableLoadError(fileName, record.line,
                                   std::string(kColumns[i].name) + " \"" + record.fields[i] + "\" is not " +
                                       KindName<std::remove_reference_t<decltype(field)>>());
            }
          },
          kColumns[i].field);
    }
    loaded.rowLines.push_back(record.line);
  }
  loaded.endLine = records.back().line + 1;
  return loaded;
}

// Must pass before front() is called on the rows, both in the checks and later in the lookups.
template <class Table>
void RequireRows(const LoadedTable<Table>& loaded, const std::string& fileName) {
  if (loaded.table.sheets.front().list.empty()) throw TableLoadError(fileName, loaded.endLine, "the table has no rows");
}

void CheckBackgroundType(int value, const char* column, const std::string& fileName, int line) {
  if (value < 0 || value >= GameTables::kBackgroundTypeNums) {
    throw TableLoadError(fileName, line,
                         std::string(column) + " " + std::to_string(value) + " is outside 0 to " +
                             std::to_string(GameTables::kBackgroundTypeNums - 1));
  }
}

// A value that play cannot run with. The reason says what the value would do to a run.
void CheckAbove(double value, double min, bool orEqual, const char* column, const char* why, const std::string& file,
                int line) {
  // orEqual decides whether min itself passes: with min 0, a CreateEnemiesInterval of 0 is
  // accepted and an EnemyPathSpeed of 0 is refused.
  if (orEqual ? value >= min : value > min) return;
  std::ostringstream text;
  text << column << " " << value << " must be " << (orEqual ? "at least " : "above ") << min << " (" << why << ")";
  throw TableLoadError(file, line, text.str());
}

// What a stage row and a cycle row share: how viruses come and what they do.
void CheckEmission(const std::string& file, int line, float createInterval, int groupNums, float pathSpeed,
                   float baseSpeed, float red, float yellow, float blue, float itemFlush, int redLevel, int yellowLevel) {
  CheckAbove(createInterval, 0, true, "CreateEnemiesInterval", "a wait between groups cannot be negative", file, line);
  CheckAbove(groupNums, 1, true, "EnemyNumsInOneGroup", "a group brings at least one virus", file, line);
  CheckAbove(pathSpeed, 0, false, "EnemyPathSpeed", "at 0 no virus ever comes and the stage never ends", file, line);
  CheckAbove(baseSpeed, 0, false, "EnemyBaseSpeed", "at 0 a launched virus never reaches the ring", file, line);
  // One weight above 0 is enough, so a stage may leave out a colour by giving it 0.
  if (!(red > 0 || yellow > 0 || blue > 0)) {
    throw TableLoadError(file, line, "EnemyRed, EnemyYellow and EnemyBlue are all 0 or less: no virus would ever come");
  }
  CheckAbove(itemFlush, 0, true, "Item_Flush", "a negative interval makes every emission a flush item", file, line);
  CheckAbove(redLevel, 0, true, "RedLevel", "the number of copies a red virus splits into", file, line);
  CheckAbove(yellowLevel, 0, true, "YellowLevel", "extra bullets of a yellow virus", file, line);
}

void CheckStages(const LoadedTable<StageDataExcelData>& loaded) {
  const std::string file = GameTables::kStageFile;
  const auto& rows = loaded.table.sheets.front().list;
  // Holds the line that defined each stage. Lines count from 1, so 0 can mean not seen yet.
  std::array<int, GameTables::kStageNums> lineOfStage{};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& row = rows[i];
    const int line = loaded.rowLines[i];
    // The range test has to come before the array is indexed with the stage.
    if (row.Stage < 0 || row.Stage >= GameTables::kStageNums) {
      throw TableLoadError(file, line,
                           "Stage " + std::to_string(row.Stage) + " is outside 0 to " +
                               std::to_string(GameTables::kStageNums - 1));
    }
    if (lineOfStage[row.Stage] != 0) {
      throw TableLoadError(file, line,
                           "Stage " + std::to_string(row.Stage) + " is already defined on line " +
                               std::to_string(lineOfStage[row.Stage]));
    }
    lineOfStage[row.Stage] = line;
    CheckEmission(file, line, row.CreateEnemiesInterval, row.EnemyNumsInOneGroup, row.EnemyPathSpeed,
                  row.EnemyBaseSpeed, row.EnemyRed, row.EnemyYellow, row.EnemyBlue, row.Item_Flush, row.RedLevel,
                  row.YellowLevel);
    CheckAbove(row.ClearScore, 0, false, "ClearScore", "at 0 the stage clears before it starts", file, line);
    CheckBackgroundType(row.BGType, "BGType", file, line);
  }
  // With range and duplicates settled, finding no gap proves exactly 27 rows, in any order. An
  // empty table also ends here, as a missing stage 0, so RequireRows is not needed.
  for (int stage = 0; stage < GameTables::kStageNums; ++stage) {
    if (lineOfStage[stage] == 0) throw TableLoadError(file, loaded.endLine, "no row for stage " + std::to_string(stage));
  }
}

void CheckCycles(const LoadedTable<ChallengeModeData>& loaded) {
  const std::string file = GameTables::kChallengeFile;
  RequireRows(loaded, file);
  const auto& rows = loaded.table.sheets.front().list;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& row = rows[i];
    const int line = loaded.rowLines[i];
    // Key equal to index rules out gaps, duplicates and disorder in one test, and lets
    // ToChallengeModeData clamp by row count and still find its row.
    if (row.Cycle != static_cast<int>(i)) {
      throw TableLoadError(file, line,
                           "Cycle " + std::to_string(row.Cycle) + " found where cycle " + std::to_string(i) +
                               " was expected (keys run 0, 1, 2 ... in order)");
    }
    CheckAbove(row.Time, 0, false, "Time", "a cycle that lasts no time is skipped at once", file, line);
    CheckAbove(row.TimeToMaxParam, 0, false, "TimeToMaxParam", "the cycle's progress is divided by it every frame",
               file, line);
    // Both ends of each ramp must be playable, the values between them are.
    for (const bool atMax : {false, true}) {
      CheckEmission(file, line, atMax ? row.MaxCreateEnemiesInterval : row.CreateEnemiesInterval,
                    atMax ? row.MaxEnemyNumsInOneGroup : row.EnemyNumsInOneGroup,
                    atMax ? row.MaxEnemyPathSpeed : row.EnemyPathSpeed,
                    atMax ? row.MaxEnemyBaseSpeed : row.EnemyBaseSpeed, row.EnemyRed, row.EnemyYellow, row.EnemyBlue,
                    row.Item_Flush, row.RedLevel, row.YellowLevel);
    }
    CheckBackgroundType(row.BGMTYpe, "BGMTYpe", file, line);
  }
}

void CheckCombos(const LoadedTable<ComboDataExcelData>& loaded) {
  const std::string file = GameTables::kComboFile;
  RequireRows(loaded, file);
  const auto& rows = loaded.table.sheets.front().list;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    CheckAbove(rows[i].Score, 0, false, "Score", "a multiplier of 0 or less takes the score away", file,
               loaded.rowLines[i]);
    // Equal counts are refused too. ToScore stops at the first row that fits, so a row out of
    // order could never be reached.
    if (i > 0 && rows[i].Combo <= rows[i - 1].Combo) {
      throw TableLoadError(file, loaded.rowLines[i],
                           "Combo " + std::to_string(rows[i].Combo) + " does not rise above the row before (" +
                               std::to_string(rows[i - 1].Combo) + ")");
    }
  }
}

void CheckScores(const LoadedTable<rw::GameDataExcelData>& loaded) {
  const std::string file = GameTables::kGameDataFile;
  RequireRows(loaded, file);
  const auto& row = loaded.table.sheets.front().list.front();
  const int line = loaded.rowLines.front();
  const char* kWhy = "a negative score takes points away";
  CheckAbove(row.RedVirusScore, 0, true, "RedVirusScore", kWhy, file, line);
  CheckAbove(row.YellowVirusScore, 0, true, "YellowVirusScore", kWhy, file, line);
  CheckAbove(row.BlueVirusScore, 0, true, "BlueVirusScore", kWhy, file, line);
  CheckAbove(row.WallScore, 0, true, "WallScore", kWhy, file, line);
  CheckAbove(row.FlushScoreRate, 0, true, "FlushScoreRate", kWhy, file, line);
  // FlushScoreRate stays out of this test because it is a rate and not a base score.
  if (!(row.RedVirusScore > 0 || row.YellowVirusScore > 0 || row.BlueVirusScore > 0 || row.WallScore > 0)) {
    throw TableLoadError(file, line, "every base score is 0: no stage could be cleared");
  }
}

void CheckTexts(const LoadedTable<LocalizedTextExcelData>& loaded) {
  const std::string file = GameTables::kLocalizedTextFile;
  RequireRows(loaded, file);
  const auto& rows = loaded.table.sheets.front().list;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (Trim(rows[i].key).empty()) throw TableLoadError(file, loaded.rowLines[i], "empty key");
  }
}

}  // namespace

// Each table is checked right after loading, so the first fault in this order is the one reported.
// The result is put together only once all five have passed.
GameTables GameTables::LoadFromFolder(const std::filesystem::path& folder) {
  auto stage = LoadTable<StageDataExcelData>(folder, kStageFile);
  CheckStages(stage);
  auto challenge = LoadTable<ChallengeModeData>(folder, kChallengeFile);
  CheckCycles(challenge);
  // Inside GameTables the plain name means the accessor method, so the type needs its rw:: prefix;
  // the same holds for LocalizedTextExcelData.
  auto gameData = LoadTable<rw::GameDataExcelData>(folder, kGameDataFile);
  CheckScores(gameData);
  auto combo = LoadTable<ComboDataExcelData>(folder, kComboFile);
  CheckCombos(combo);
  auto text = LoadTable<rw::LocalizedTextExcelData>(folder, kLocalizedTextFile);
  CheckTexts(text);

  GameTables tables;
  tables._stage = std::move(stage.table);
  tables._challenge = std::move(challenge.table);
  tables._gameData = std::move(gameData.table);
  tables._combo = std::move(combo.table);
  tables._localizedText = std::move(text.table);
  return tables;
}

std::filesystem::path GameTables::DefaultFolder() {
  return DataRoot::Data() / "tables";
}

// Searches by key because the file may list stages in any order. Returns null outside 0 to 26;
// otherwise the pointer leads into the table and lasts as long as it does.
const StageDataExcelData::Param* GameTables::ToStageData(int stage) const {
  const auto& rows = _stage.sheets.front().list;
  const auto it = std::find_if(rows.begin(), rows.end(), [stage](const auto& row) { return row.Stage == stage; });
  return it == rows.end() ? nullptr : &*it;
}

const ChallengeModeData::Param* GameTables::ToChallengeModeData(int cycleNum) const {
  const auto& rows = _challenge.sheets.front().list;
  // With 5 rows, cycle 9 becomes 4 and -1 becomes 0. An empty table would give clamp an upper
  // bound below its lower one, which RequireRows rules out.
  const int clamped = std::clamp(cycleNum, 0, static_cast<int>(rows.size()) - 1);
  const auto it = std::find_if(rows.begin(), rows.end(), [clamped](const auto& row) { return row.Cycle == clamped; });
  return it == rows.end() ? nullptr : &*it;
}

GameTables::EnemyAppearanceRatio GameTables::ToEnemyAppearenceRatio(int stageOrCycleNum, Mode mode) const {
  EnemyAppearanceRatio ratio;
  if (mode == Mode::Challenge) {
    ratio.size = 4;
    if (const auto* row = ToChallengeModeData(stageOrCycleNum)) {
      ratio.values = {row->EnemyRed, row->EnemyYellow, row->EnemyBlue, row->Item_Flush};
    }
  } else {
    // Item_Flush is a weight in challenge mode only; here its slot is 0 and lies outside Span().
    // An unknown stage gives three zero weights.
    ratio.size = 3;
    if (const auto* row = ToStageData(stageOrCycleNum)) {
      ratio.values = {row->EnemyRed, row->EnemyYellow, row->EnemyBlue, 0.0f};
    }
  }
  return ratio;
}

int GameTables::ToItemDuration(int stageOrCycleNum, Mode mode) const {
  float itemFlush = 0;
  if (mode == Mode::Challenge) {
    if (const auto* row = ToChallengeModeData(stageOrCycleNum)) itemFlush = row->Item_Flush;
  } else if (const auto* row = ToStageData(stageOrCycleNum)) {
    itemFlush = row->Item_Flush;
  }
  // Rounds down, so 7.9 gives 7. An unknown stage gives 0.
  return static_cast<int>(std::floor(itemFlush));
}

// A row's Combo is the highest count it covers. With rows 5 and 10, a combo of 5 takes the first,
// 6 takes the second, and 11 falls through to the last row.
float GameTables::ToScore(int combo) const {
  const auto& rows = _combo.sheets.front().list;
  for (const auto& row : rows) {
    if (row.Combo >= combo) return row.Score;
  }
  return rows.back().Score;
}

int GameTables::ToStageNumMax() const { return static_cast<int>(_stage.sheets.front().list.size()); }

// The index counts from 0 and both printed numbers from 1: 7 gives 7 / 3 + 1 = 3 and 7 % 3 + 1 =
// 2, so "3 - 2".
std::string GameTables::ToStageNumStr(int stageIdx) {
  return std::to_string(stageIdx / kMaxStagePerOneWorld + 1) + " - " + std::to_string(stageIdx % kMaxStagePerOneWorld + 1);
}

// Only the first row is used, the one CheckScores has checked.
const rw::GameDataExcelData::Param& GameTables::GameDataExcelData() const { return _gameData.sheets.front().list.front(); }

}  // namespace rw
