// Data tables: the lookups on small fixture tables, the load checks, and the shipped content.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>


#include "game/controller/GameTables.h"
#include "support/TempFolder.h"

namespace rw {
namespace {

namespace fs = std::filesystem;

// A copy of the shipped tables in a temp folder; tests replace single files in it.
class TableFolder {
 public:
  // Copying the full set means that a test can spoil one table and still have the others load, so
  // an error can be traced to the file it wrote.
  TableFolder() : _dir(_folder.Path()) {
    for (const auto& entry : fs::directory_iterator(GameTables::DefaultFolder())) {
      fs::copy(entry.path(), _dir / entry.path().filename());
    }
  }

  // Binary mode keeps line ends exactly as given on every platform, which the tests on line
  // numbers and on quoted line breaks rely on. The stream is a temporary and closes at the end of
  // the statement, so the file is complete before Load reads it.
  void Write(const std::string& file, const std::string& content) const {
    std::ofstream(_dir / file, std::ios::binary) << content;
  }
  void Remove(const std::string& file) const { fs::remove(_dir / file); }
  // Reads the folder anew on each call, so changes have to be written first; tables loaded earlier
  // do not follow them.
  GameTables Load() const { return GameTables::LoadFromFolder(_dir); }

 private:
  // Must stay declared before _dir, which is initialised from its path.
  test::TempFolder _folder{"tables"};
  fs::path _dir;
};

constexpr const char* kStageHeader =
    "Stage,MaxTime,CreateEnemiesInterval,EnemyNumsInOneGroup,EnemyPathSpeed,EnemyBaseSpeed,EnemyRed,EnemyYellow,"
    "EnemyBlue,Item_Flush,IsRespawnStage,RandomSeed,RedLevel,YellowLevel,BGType,ClearScore\n";
// Used by itself, this is also the table without rows in the load checks.
constexpr const char* kChallengeHeader =
    "Cycle,Time,TimeToMaxParam,CreateEnemiesInterval,MaxCreateEnemiesInterval,EnemyNumsInOneGroup,"
    "MaxEnemyNumsInOneGroup,EnemyPathSpeed,MaxEnemyPathSpeed,EnemyBaseSpeed,MaxEnemyBaseSpeed,EnemyRed,EnemyYellow,"
    "EnemyBlue,Item_Flush,RedLevel,YellowLevel,BGMTYpe\n";

// 27 stage rows (minus `skip`); the row's flush interval and red weight tell the rows apart.
std::string StageCsv(int skip = -1, const std::string& extraRow = "") {
  std::ostringstream csv;
  csv << kStageHeader;
  for (int s = 0; s < GameTables::kStageNums; ++s) {
    if (s == skip) continue;
    // The red weight is s + 1 and the random seed 100 + s. Stage 4 alone has a flush interval with
    // a fraction, for the rounding test.
    csv << s << ",60,3,2,4,2," << s + 1 << ",2,3," << (s == 4 ? "7.9" : "12") << ",FALSE," << 100 + s << ",0,0,0,1000\n";
  }
  // Goes in as it is, so the caller supplies its line break.
  csv << extraRow;
  return csv.str();
}

// Cycles keyed by `keys`, each row's red weight = 10 + key and flush weight 7.9 for key 2.
std::string ChallengeCsv(std::initializer_list<int> keys) {
  std::ostringstream csv;
  csv << kChallengeHeader;
  // Keys are written in the order given and may have gaps, which the load checks use. For key 2
  // the red weight is 12 and the flush weight 7.9.
  for (int k : keys) csv << k << ",30,20,3,2,1,3,3,5,2,3," << 10 + k << ",1,1," << (k == 2 ? "7.9" : "5") << ",0,0,0\n";
  return csv.str();
}

class TablesLookupTest : public ::testing::Test {
 protected:
  // These three tables get small known contents and the others stay as shipped. Nothing is loaded
  // here, so a test can still replace a file before it calls Load.
  void SetUp() override {
    _folder.Write(GameTables::kStageFile, StageCsv());
    _folder.Write(GameTables::kChallengeFile, ChallengeCsv({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // The gaps between the counts 1, 5 and 10 leave room to test values that have no row of their
    // own.
    _folder.Write(GameTables::kComboFile, "Combo,Score\n1,1.0\n5,1.5\n10,2.0\n");
  }
  TableFolder _folder;
};

TEST_F(TablesLookupTest, ChallengeCycleIsClampedToTheRows) {
  const auto tables = _folder.Load();
  const struct {
    int cycle;
    int expectedKey;
  } cases[] = {{-3, 0}, {0, 0}, {4, 4}, {9, 9}, {10, 9}, {500, 9}};
  // A cycle outside the rows takes the nearest one: -3 gives row 0, and 10 or 500 give row 9. A
  // long challenge therefore stays on the last cycle instead of running out of data.
  for (const auto& c : cases) {
    const auto* row = tables.ToChallengeModeData(c.cycle);
    ASSERT_NE(row, nullptr) << c.cycle;
    EXPECT_EQ(row->Cycle, c.expectedKey) << c.cycle;
  }
}

TEST_F(TablesLookupTest, ComboMultiplierIsTheFirstRowAtOrAboveTheCount) {
  const auto tables = _folder.Load();
  // A count between two rows takes the higher one, so 2 already gets the 1.5 of row 5 and 6 the
  // 2.0 of row 10. Below the first row the first applies, and above the last the last.
  const struct {
    int combo;
    float score;
  } cases[] = {{0, 1.0f}, {1, 1.0f}, {2, 1.5f}, {5, 1.5f}, {6, 2.0f}, {10, 2.0f}, {50, 2.0f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(tables.ToScore(c.combo), c.score) << c.combo;
}

TEST_F(TablesLookupTest, StageNumberTextIsWorldDashStage) {
  // The index is split by three and both parts count from 1: for 4, 4 / 3 + 1 = 2 and 4 % 3 + 1 =
  // 2. The text has spaces around the dash.
  const struct {
    int stageIdx;
    const char* text;
  } cases[] = {{0, "1 - 1"}, {2, "1 - 3"}, {3, "2 - 1"}, {4, "2 - 2"}, {26, "9 - 3"}};
  for (const auto& c : cases) EXPECT_EQ(GameTables::ToStageNumStr(c.stageIdx), c.text);
}

TEST_F(TablesLookupTest, ItemDurationRoundsDownInBothModes) {
  const auto tables = _folder.Load();
  // The fixture holds 7.9 here, and the fraction is cut off, where rounding to the nearest would
  // give 8.
  EXPECT_EQ(tables.ToItemDuration(4, GameTables::Mode::Normal), 7);
  EXPECT_EQ(tables.ToItemDuration(5, GameTables::Mode::Normal), 12);
  EXPECT_EQ(tables.ToItemDuration(2, GameTables::Mode::Challenge), 7);
  EXPECT_EQ(tables.ToItemDuration(99, GameTables::Mode::Challenge), 5);  // clamped to the last cycle
}

TEST_F(TablesLookupTest, AppearanceRatioHasThreeWeightsInStageModeAndFourInChallenge) {
  const auto tables = _folder.Load();
  // Weights come in the order red, yellow, blue. For stage 2 the fixture writes red as 2 + 1 = 3,
  // and blue is 3 in each row.
  const auto stage = tables.ToEnemyAppearenceRatio(2, GameTables::Mode::Normal);
  ASSERT_EQ(stage.Span().size(), 3u);
  EXPECT_FLOAT_EQ(stage.Span()[0], 3.0f);
  EXPECT_FLOAT_EQ(stage.Span()[2], 3.0f);
  // In challenge mode the flush item takes part in the same draw, so its weight follows as a
  // fourth entry, after red at 10 + 2 = 12.
  const auto cycle = tables.ToEnemyAppearenceRatio(2, GameTables::Mode::Challenge);
  ASSERT_EQ(cycle.Span().size(), 4u);
  EXPECT_FLOAT_EQ(cycle.Span()[0], 12.0f);
  EXPECT_FLOAT_EQ(cycle.Span()[3], 7.9f);
}

TEST_F(TablesLookupTest, StageRowsAreFoundByKeyNotByPosition) {
  // Rows in any order: the lookup matches the Stage column.
  _folder.Write(GameTables::kStageFile, StageCsv(7, "7,60,3,2,4,2,77,2,3,12,FALSE,1,0,0,0,1000\n"));
  // Stage 7 is now the last row of the file, and its red weight of 77 cannot be mistaken for the 8
  // that the generated row would have had.
  const auto tables = _folder.Load();
  ASSERT_NE(tables.ToStageData(7), nullptr);
  EXPECT_FLOAT_EQ(tables.ToStageData(7)->EnemyRed, 77.0f);
  // An unknown stage gives a null pointer, whereas challenge cycles are clamped, so callers have
  // to keep stage numbers between 0 and 26.
  EXPECT_EQ(tables.ToStageData(27), nullptr);
  EXPECT_EQ(tables.ToStageData(-1), nullptr);
  EXPECT_EQ(tables.ToStageNumMax(), 27);
}

// Each case spoils one file and expects a TableLoadError that names that file, the line and the
// reason. The rows aim at one fault each, so that the error reported does not depend on which
// check runs first.
TEST(TablesLoadTest, BadTablesNameTheFileLineAndReason) {
  const struct {
    const char* name;
    const char* file;
    // Since empty content stands for removal, the cases without rows still contain their header
    // line.
    std::string content;  // empty: the file is removed
    int line;
    // Part of the message is enough. "EnemyPathSpeed 0 must be above 0" is therefore also found in
    // a message that names MaxEnemyPathSpeed, which is the column set to 0 in the ramp case.
    const char* reason;
  } cases[] = {
      {"missing stage", GameTables::kStageFile, StageCsv(5), 28, "no row for stage 5"},
      {"stage twice", GameTables::kStageFile, StageCsv(-1, "3,60,3,2,4,2,1,2,3,12,FALSE,1,0,0,0,1000\n"), 29,
       "Stage 3 is already defined on line 5"},
      {"stage out of range", GameTables::kStageFile, StageCsv(-1, "27,60,3,2,4,2,1,2,3,12,FALSE,1,0,0,0,1000\n"), 29,
       "Stage 27 is outside 0 to 26"},
      {"background out of range", GameTables::kStageFile, StageCsv(0, "0,60,3,2,4,2,1,2,3,12,FALSE,1,0,0,3,1000\n"), 28,
       "BGType 3 is outside 0 to 2"},
      {"bad bool", GameTables::kStageFile, StageCsv(0, "0,60,3,2,4,2,1,2,3,12,maybe,1,0,0,0,1000\n"), 28,
       "IsRespawnStage \"maybe\" is not TRUE or FALSE"},
      {"gap in cycles", GameTables::kChallengeFile, ChallengeCsv({0, 1, 3}), 4,
       "Cycle 3 found where cycle 2 was expected"},
      {"no cycles", GameTables::kChallengeFile, kChallengeHeader, 2, "the table has no rows"},
      {"empty combo table", GameTables::kComboFile, "Combo,Score\n", 2, "the table has no rows"},
      {"combo not rising", GameTables::kComboFile, "Combo,Score\n1,1\n5,2\n5,3\n", 4, "Combo 5 does not rise"},
      {"too many columns", GameTables::kComboFile, "Combo,Score\n1,1.0\n2,1.5,9\n", 3, "3 columns, expected 2"},
      {"too few columns", GameTables::kGameDataFile,
       "RedVirusScore,YellowVirusScore,BlueVirusScore,WallScore,FlushScoreRate\n100,150\n", 2, "2 columns, expected 5"},
      {"not a whole number", GameTables::kComboFile, "Combo,Score\n1.5,1.0\n", 2, "Combo \"1.5\" is not a whole number"},
      {"not a number", GameTables::kComboFile, "Combo,Score\n1,1.0x\n", 2, "Score \"1.0x\" is not a number"},
      {"empty number", GameTables::kComboFile, "Combo,Score\n1,\n", 2, "Score \"\" is not a number"},
      {"wrong header", GameTables::kComboFile, "Combo,Multiplier\n1,1.0\n", 1,
       "column 2 is \"Multiplier\", expected \"Score\""},
      {"no score constants", GameTables::kGameDataFile,
       "RedVirusScore,YellowVirusScore,BlueVirusScore,WallScore,FlushScoreRate\n", 2, "the table has no rows"},
      {"unclosed quote", GameTables::kLocalizedTextFile, "key,Japanese,English\nOK,OK,OK\nYes,\"はい\n,Yes\n", 3,
       "quoted field is never closed"},
      {"unclosed quote before quoted rows", GameTables::kLocalizedTextFile,
       "key,Japanese,English\nOK,OK,OK\nYes,\"はい,Yes\nNo,いいえ,No\nBack,\"もどる\",Back\n", 3,
       "quoted field is never closed"},
      {"text after a closing quote", GameTables::kLocalizedTextFile, "key,Japanese,English\nOK,\"O\"K,OK\n", 2,
       "text after a closing quote"},
      {"path speed 0", GameTables::kStageFile, StageCsv(0, "0,60,3,2,0,2,1,2,3,12,FALSE,1,0,0,0,1000\n"), 28,
       "EnemyPathSpeed 0 must be above 0"},
      {"base speed negative", GameTables::kStageFile, StageCsv(0, "0,60,3,2,4,-2,1,2,3,12,FALSE,1,0,0,0,1000\n"), 28,
       "EnemyBaseSpeed -2 must be above 0"},
      {"no virus weight", GameTables::kStageFile, StageCsv(0, "0,60,3,2,4,2,0,0,-1,12,FALSE,1,0,0,0,1000\n"), 28,
       "EnemyRed, EnemyYellow and EnemyBlue are all 0 or less"},
      {"empty group", GameTables::kStageFile, StageCsv(0, "0,60,3,0,4,2,1,2,3,12,FALSE,1,0,0,0,1000\n"), 28,
       "EnemyNumsInOneGroup 0 must be at least 1"},
      {"negative wait", GameTables::kStageFile, StageCsv(0, "0,60,-3,2,4,2,1,2,3,12,FALSE,1,0,0,0,1000\n"), 28,
       "CreateEnemiesInterval -3 must be at least 0"},
      {"negative flush interval", GameTables::kStageFile, StageCsv(0, "0,60,3,2,4,2,1,2,3,-1,FALSE,1,0,0,0,1000\n"),
       28, "Item_Flush -1 must be at least 0"},
      {"negative red level", GameTables::kStageFile, StageCsv(0, "0,60,3,2,4,2,1,2,3,12,FALSE,1,-1,0,0,1000\n"), 28,
       "RedLevel -1 must be at least 0"},
      {"negative yellow level", GameTables::kStageFile, StageCsv(0, "0,60,3,2,4,2,1,2,3,12,FALSE,1,0,-2,0,1000\n"),
       28, "YellowLevel -2 must be at least 0"},
      {"clear score 0", GameTables::kStageFile, StageCsv(0, "0,60,3,2,4,2,1,2,3,12,FALSE,1,0,0,0,0\n"), 28,
       "ClearScore 0 must be above 0"},
      {"cycle of no time", GameTables::kChallengeFile,
       std::string(kChallengeHeader) + "0,0,20,3,2,1,3,3,5,2,3,10,1,1,5,0,0,0\n", 2, "Time 0 must be above 0"},
      {"cycle ramps to path speed 0", GameTables::kChallengeFile,
       std::string(kChallengeHeader) + "0,30,20,3,2,1,3,3,0,2,3,10,1,1,5,0,0,0\n", 2,
       "EnemyPathSpeed 0 must be above 0"},
      {"cycle ramps to an empty group", GameTables::kChallengeFile,
       std::string(kChallengeHeader) + "0,30,20,3,2,1,0,3,5,2,3,10,1,1,5,0,0,0\n", 2,
       "EnemyNumsInOneGroup 0 must be at least 1"},
      {"cycle of flush items only", GameTables::kChallengeFile,
       std::string(kChallengeHeader) + "0,30,20,3,2,1,3,3,5,2,3,0,0,0,5,0,0,0\n", 2,
       "EnemyRed, EnemyYellow and EnemyBlue are all 0 or less"},
      {"negative multiplier", GameTables::kComboFile, "Combo,Score\n1,1.0\n5,-1.5\n", 3,
       "Score -1.5 must be above 0"},
      {"zero multiplier", GameTables::kComboFile, "Combo,Score\n1,0\n", 2, "Score 0 must be above 0"},
      {"negative base score", GameTables::kGameDataFile,
       "RedVirusScore,YellowVirusScore,BlueVirusScore,WallScore,FlushScoreRate\n100,-150,200,50,0.5\n", 2,
       "YellowVirusScore -150 must be at least 0"},
      {"negative flush rate", GameTables::kGameDataFile,
       "RedVirusScore,YellowVirusScore,BlueVirusScore,WallScore,FlushScoreRate\n100,150,200,50,-0.5\n", 2,
       "FlushScoreRate -0.5 must be at least 0"},
      {"no score at all", GameTables::kGameDataFile,
       "RedVirusScore,YellowVirusScore,BlueVirusScore,WallScore,FlushScoreRate\n0,0,0,0,0.5\n", 2,
       "every base score is 0"},
      {"empty key", GameTables::kLocalizedTextFile, "key,Japanese,English\n,はい,Yes\n", 2, "empty key"},
      {"missing file", GameTables::kComboFile, "", 0, "cannot be opened"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, so that the damage done by one does not reach the next.
    TableFolder folder;
    if (c.content.empty()) {
      folder.Remove(c.file);
    } else {
      folder.Write(c.file, c.content);
    }
    try {
      // The result is dropped because just the exception matters. The next line is reached when no
      // check has thrown, and an exception of another type passes the handler and fails the test.
      folder.Load();
      ADD_FAILURE() << "loaded";
    } catch (const TableLoadError& e) {
      EXPECT_EQ(e.File(), c.file);
      EXPECT_EQ(e.Line(), c.line);
      EXPECT_NE(e.Reason().find(c.reason), std::string::npos) << e.what();
      // Searching backwards from position 0 can match at the very start alone, so this checks that
      // the message begins with file, line and a colon, such as "name:28: ".
      EXPECT_EQ(std::string(e.what()).rfind(std::string(c.file) + ":" + std::to_string(c.line) + ": ", 0), 0u);
    }
  }
}

// The text packs the awkward parts of the format together: a byte order mark, Windows line ends, a
// comma, doubled quotes and a line break inside quotes, and a blank line between rows.
TEST(TablesLoadTest, QuotedTextsKeepCommasQuotesAndNewlines) {
  TableFolder folder;
  // The mark in front must be skipped, or it would become part of the first column name and the
  // header check would refuse the file.
  folder.Write(GameTables::kLocalizedTextFile,
               "\xEF\xBB\xBFkey,Japanese,English\r\nA,\"一, 二\",\"say \"\"hi\"\"\r\nthen go\"\r\n\r\nB,b,b\r\n");
  const auto tables = folder.Load();
  const auto& rows = tables.LocalizedTextExcelData().sheets.front().list;
  // The first row covers two lines of the file because its quoted text contains a line break, and
  // the blank line after it makes no row, which leaves A and B.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].Japanese, "一, 二");
  // Each doubled quote becomes a single one, and the line break inside the field keeps both of its
  // characters.
  EXPECT_EQ(rows[0].English, "say \"hi\"\r\nthen go");
  EXPECT_EQ(rows[1].key, "B");
}

// The shipped design: what the tutorial and the difficulty curve promise.
TEST(TablesContentTest, ShippedTablesLoadAndFollowTheCurve) {
  // Loads the shipped folder itself and not a copy, so a change to the game's data is tested here
  // directly.
  const auto tables = GameTables::LoadFromFolder(GameTables::DefaultFolder());
  // The helper below dereferences the lookup without a check, so the test stops here if the stages
  // are not complete.
  ASSERT_EQ(tables.ToStageNumMax(), GameTables::kStageNums);

  // Returns a copy of the row. The index must be one of the stages, since the lookup gives null
  // for others.
  auto stage = [&](int i) { return *tables.ToStageData(i); };
  // Stage 0 is red only; yellow first appears in stage 1 and blue in stage 3.
  EXPECT_GT(stage(0).EnemyRed, 0);
  EXPECT_EQ(stage(0).EnemyYellow, 0);
  EXPECT_EQ(stage(0).EnemyBlue, 0);
  EXPECT_GT(stage(1).EnemyYellow, 0);
  EXPECT_EQ(stage(2).EnemyBlue, 0);
  EXPECT_GT(stage(3).EnemyBlue, 0);

  // Counts the respawn stages from stage 1 on; each flag adds 0 or 1.
  int checkpoints = 0;
  for (int i = 1; i < GameTables::kStageNums; ++i) {
    // The score to clear has to rise with each stage, while the base speed and red level may stay
    // level but not drop.
    EXPECT_GT(stage(i).ClearScore, stage(i - 1).ClearScore) << i;
    EXPECT_GE(stage(i).EnemyBaseSpeed, stage(i - 1).EnemyBaseSpeed) << i;
    EXPECT_GE(stage(i).RedLevel, stage(i - 1).RedLevel) << i;
    checkpoints += stage(i).IsRespawnStage;
  }
  EXPECT_GT(checkpoints, 0);
  EXPECT_FALSE(stage(GameTables::kStageNums - 1).IsRespawnStage);  // the last stage leads to the ending

  // Rows can be compared with their neighbours because loading refuses a table whose cycles are
  // not numbered in order without gaps.
  const auto& cycles = tables.ChallengeModeExcelData().sheets.front().list;
  ASSERT_GE(cycles.size(), 10u);
  for (std::size_t i = 1; i < cycles.size(); ++i) {
    // From one cycle to the next the path speed may not fall and the wait between groups may not
    // grow, so neither makes a later cycle easier. Equal values are allowed.
    EXPECT_GE(cycles[i].EnemyPathSpeed, cycles[i - 1].EnemyPathSpeed) << i;
    EXPECT_LE(cycles[i].CreateEnemiesInterval, cycles[i - 1].CreateEnemiesInterval) << i;
  }
  // Counts past the last row use the last multiplier, so a long combo has to be worth more than a
  // single hit.
  EXPECT_GT(tables.ToScore(1000), tables.ToScore(1));
}

}  // namespace
}  // namespace rw
