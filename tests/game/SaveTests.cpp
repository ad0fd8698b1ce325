// Save record encoding, the SQLite store and its recovery, and the controller's save operations.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "game/controller/SaveSystem.h"
#include "support/TempFolder.h"

namespace rw {
namespace {

namespace fs = std::filesystem;

// A record with every field away from its default.
SaveData FilledRecord() {
  SaveData d;
  d._maxContinue = 8;
  d._openedStageIdx = 14;
  d._language = 1;
  d._seVolume = 0.25f;
  d._bgmVolume = 0.8f;
  // Quotes, a comma and non-ASCII letters make the name depend on correct escaping and UTF-8
  // handling in the encoded record.
  d._userName = "ミカ, \"the\" cleaner";
  // These two flags together make the value 24 that the round-trip test checks.
  d.SetFlag(SaveData::Tutorial_StateSelect);
  d.SetFlag(SaveData::SettedLanguageSetting);
  d._privateScores[0] = RankingTestObject::Score("ミカ", 98765, "26/12/23 Wed");
  d._privateScores[1] = RankingTestObject::Score("ミカ", 120, "26/12/20 Sun");
  return d;
}

// Gives each test its own save folder and collects the warnings logged while it runs. Tests
// compare the number of warnings, so an extra one fails them just as a missing one does.
class SaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Not made yet: the save store makes its own folder.
    _dir = _parent.Path() / "save";
    Log::SetStderrEnabled(false);
    // The listener captures this fixture, so TearDown has to replace it before the fixture is
    // destroyed.
    Log::SetListener([this](Log::Level level, std::string_view text) {
      if (level == Log::Level::Warning) _warnings.emplace_back(text);
    });
  }
  void TearDown() override {
    Log::SetListener({});
    Log::SetStderrEnabled(true);
    // Works for a folder, for a plain file and for a path that was never created, so tests may
    // leave any of these behind.
    fs::remove_all(_dir);
  }

  fs::path DbPath() const { return _dir / SaveStore::kFileName; }

  // Keys in the records table, read straight from the file.
  std::vector<std::string> RecordKeys() const {
    // Uses its own SQLite connection instead of the store, so the result shows what is in the file
    // and not what a SaveSystem holds in memory.
    sqlite3* db = nullptr;
    std::vector<std::string> keys;
    if (sqlite3_open(DbPath().c_str(), &db) == SQLITE_OK) {
      // If the table does not exist the query fails, the error is ignored and the list stays
      // empty. A fresh installation therefore reads as having no records.
      sqlite3_exec(
          db, "SELECT key FROM records ORDER BY key;",
          [](void* out, int, char** values, char**) {
            static_cast<std::vector<std::string>*>(out)->emplace_back(values[0]);
            // Zero tells SQLite to go on with the next row; any other value would stop the query.
            return 0;
          },
          &keys, nullptr);
    }
    // SQLite wants the handle closed even when opening failed, and closing a null handle does
    // nothing.
    sqlite3_close(db);
    return keys;
  }

  test::TempFolder _parent{"save"};
  fs::path _dir;
  std::vector<std::string> _warnings;
};

TEST_F(SaveTest, FreshInstallationHasTheDefaults) {
  SaveSystem save(_dir);
  // Load returns false when there is no record to read, yet the current data is still usable and
  // holds the defaults.
  EXPECT_FALSE(save.Load());
  const SaveData& d = save.CurrentSaveData();
  EXPECT_EQ(d._userName, "NO NAME");
  EXPECT_EQ(d._maxContinue, 2);
  EXPECT_EQ(d._openedStageIdx, 0);
  EXPECT_EQ(d._language, 0);
  EXPECT_FLOAT_EQ(d._seVolume, 1.0f);
  EXPECT_FLOAT_EQ(d._bgmVolume, 1.0f);
  EXPECT_EQ(d._flag, 0);
  for (const auto& s : d._privateScores) EXPECT_TRUE(s.IsEmpty());
  EXPECT_FALSE(save.ContinueStageIdx().has_value());
  EXPECT_TRUE(_warnings.empty());
  EXPECT_TRUE(RecordKeys().empty());  // nothing is written before the first save point
}

TEST_F(SaveTest, EveryFieldSurvivesSaveAndLoad) {
  // Copied out before the first SaveSystem goes away. The second one starts from the file alone,
  // so equality proves that the values went through the disk.
  SaveData written;
  {
    SaveSystem save(_dir);
    save.CurrentSaveData() = FilledRecord();
    ASSERT_TRUE(save.SaveCurrentData());
    ASSERT_TRUE(save.SetContinueStageIdx(9));
    written = save.CurrentSaveData();
  }
  SaveSystem save(_dir);
  EXPECT_TRUE(save.Load());
  EXPECT_EQ(save.CurrentSaveData(), written);
  EXPECT_EQ(save.CurrentSaveData()._flag, 24);
  EXPECT_EQ(save.ContinueStageIdx(), 9);
  EXPECT_TRUE(save.DeleteContinueStageIdx());
  EXPECT_FALSE(save.ContinueStageIdx().has_value());
}

TEST_F(SaveTest, UnknownFieldsAreKeptThroughLoadAndSave) {
  {
    SaveStore store(_dir);
    // Writes the JSON through the store, past SaveData's own encoding, to plant fields that the
    // game does not know.
    store.SaveRecord(SaveSystem::kSaveDataKey, R"({"_maxContinue":5,"_cloudId":"abc","_stats":{"runs":3}})");
  }
  {
    SaveSystem save(_dir);
    ASSERT_TRUE(save.Load());
    EXPECT_EQ(save.CurrentSaveData()._maxContinue, 5);
    EXPECT_EQ(save.CurrentSaveData()._userName, "NO NAME");  // missing fields take defaults
    // A known field is changed before saving, so the test shows that the record was rewritten and
    // the unknown fields were carried over, not merely left untouched.
    save.CurrentSaveData()._openedStageIdx = 3;
    save.SaveCurrentData();
  }
  SaveStore store(_dir);
  const auto raw = nlohmann::json::parse(store.LoadRecord(SaveSystem::kSaveDataKey).value());
  EXPECT_EQ(raw["_cloudId"], "abc");
  EXPECT_EQ(raw["_stats"]["runs"], 3);
  EXPECT_EQ(raw["_openedStageIdx"], 3);
}

TEST_F(SaveTest, DeleteKeepsTheNameAndResetsTheRest) {
  SaveSystem save(_dir);
  save.SetUserName("Rin");
  save.SetOpenedStageIdx(8);
  save.CurrentSaveData()._maxContinue = 6;
  save.CurrentSaveData()._language = 1;
  save.CurrentSaveData().SetFlag(SaveData::SettedLanguageSetting);
  save.CurrentSaveData()._privateScores[0] = RankingTestObject::Score("Rin", 500, "26/12/23 Wed");
  save.SaveCurrentData();

  ASSERT_TRUE(save.DeleteSaveData());
  // Built from a default record plus the name, so any other field that survives the deletion
  // breaks the equality.
  SaveData expected;
  expected._userName = "Rin";
  EXPECT_EQ(save.CurrentSaveData(), expected);

  // Reads the file again to show that the reset was written and not only applied in memory.
  SaveSystem reopened(_dir);
  ASSERT_TRUE(reopened.Load());
  EXPECT_EQ(reopened.CurrentSaveData(), expected);
  EXPECT_FALSE(reopened.CurrentSaveData().HasFlag(SaveData::SettedLanguageSetting));  // language is asked again
}

TEST_F(SaveTest, ClearResetsOpenedStagePlayStageAndCheckpoint) {
  SaveSystem save(_dir);
  save.SetOpenedStageIdx(12);
  int playStageIdx = 7;
  int respawnStageIdx = 6;
  // Both stage indices are passed by reference and set to 0 along with the opened stage.
  save.Clear(playStageIdx, respawnStageIdx);
  EXPECT_EQ(save.OpenedStageIdx(), 0);
  EXPECT_EQ(playStageIdx, 0);
  EXPECT_EQ(respawnStageIdx, 0);
}

TEST_F(SaveTest, RecordsThatAreNotJsonObjectsDoNotDecode) {
  // The first two texts do not parse at all; the other three are valid JSON but not objects. Both
  // kinds must give no record and a reason.
  for (const char* text : {"", "{not json", "[1,2,3]", "\"SaveData\"", "null"}) {
    std::string reason;
    EXPECT_FALSE(SaveData::Decode(text, &reason).has_value()) << text;
    EXPECT_FALSE(reason.empty()) << text;
  }
}

// One damaged field takes its default (or is clamped) and names itself; every other field is kept.
TEST_F(SaveTest, DamagedFieldTakesItsDefaultAloneAndTheRestIsKept) {
  struct Case {
    const char* field;
    const char* json;
    std::function<void(SaveData&)> expect;  // changes a copy of the good record into the expected one
  };
  // A value of the wrong type takes the field's default, while a number outside the range is
  // mostly clamped to the nearest limit: a volume of 7.5 becomes 1, and opened stage 99999999999
  // becomes 27. A negative flag value is dropped to 0. A bad language also clears the flag saying
  // that the language was chosen.
  const Case cases[] = {
      {"_flag", "null", [](SaveData& d) { d._flag = 0; }},
      {"_flag", "-3", [](SaveData& d) { d._flag = 0; }},
      {"_maxContinue", "\"5\"", [](SaveData& d) { d._maxContinue = 2; }},
      {"_maxContinue", "1e20", [](SaveData& d) { d._maxContinue = SaveData::kMaxContinueNums; }},
      {"_maxContinue", "-4", [](SaveData& d) { d._maxContinue = 0; }},
      {"_openedStageIdx", "99999999999", [](SaveData& d) { d._openedStageIdx = 27; }},
      {"_openedStageIdx", "[]", [](SaveData& d) { d._openedStageIdx = 0; }},
      {"_seVolume", "7.5", [](SaveData& d) { d._seVolume = 1; }},
      {"_bgmVolume", "-1", [](SaveData& d) { d._bgmVolume = 0; }},
      {"_bgmVolume", "true", [](SaveData& d) { d._bgmVolume = 1; }},
      {"_userName", "7", [](SaveData& d) { d._userName = SaveData::kDefaultUserName; }},
      {"_userName", "\"\"", [](SaveData& d) { d._userName = SaveData::kDefaultUserName; }},
      // A language the game does not have is asked again on the title screen.
      {"_language", "5", [](SaveData& d) { d._language = 0; d._flag &= ~SaveData::SettedLanguageSetting; }},
      {"_language", "\"en\"", [](SaveData& d) { d._language = 0; d._flag &= ~SaveData::SettedLanguageSetting; }},
      {"_privateScores", "{\"name\":\"x\"}", [](SaveData& d) { d._privateScores = {}; }},
  };
  const SaveData base = FilledRecord();
  for (const Case& c : cases) {
    // Starts from a good encoded record and replaces a single field, so any other difference after
    // decoding comes from the decoder.
    auto record = nlohmann::json::parse(base.Encode());
    record[c.field] = nlohmann::json::parse(c.json);
    std::vector<std::string> problems;
    const auto decoded = SaveData::Decode(record.dump(), nullptr, &problems);
    ASSERT_TRUE(decoded.has_value()) << c.field << " = " << c.json;
    // The expected record is a fresh copy of the good one for each case, with only the damaged
    // field's outcome applied.
    SaveData expected = base;
    c.expect(expected);
    EXPECT_EQ(*decoded, expected) << c.field << " = " << c.json;
    // Exactly one problem, beginning with the field's name and a colon, shows that the damage did
    // not spread to the other fields.
    ASSERT_EQ(problems.size(), 1u) << c.field << " = " << c.json;
    EXPECT_TRUE(problems[0].starts_with(std::string(c.field) + ": ")) << problems[0];
  }
}

TEST_F(SaveTest, UnreadablePrivateScoresAreDroppedAndTheOthersMoveUp) {
  // Mixes a good entry, a bad date, a bare number, a score too large for an int and empty entries,
  // in a list longer than the record can hold.
  const std::string text = R"({"_userName":"Rin","_privateScores":[)"
                           R"({"name":"Rin","score":900,"registerDate":"26/12/23 Wed"},)"
                           R"({"name":"Rin","score":800,"registerDate":"yesterday"},)"
                           R"(7,)"
                           R"({"name":"Rin","score":1e12,"registerDate":"26/12/20 Sun"},)"
                           R"({"name":null},{},{},{},{},{},{},{}]})";
  std::vector<std::string> problems;
  const auto decoded = SaveData::Decode(text, nullptr, &problems);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->_userName, "Rin");
  EXPECT_EQ(decoded->_privateScores[0], RankingTestObject::Score("Rin", 900, "26/12/23 Wed"));
  // Entries 1 and 2 are dropped, so input entry 3 moves up to place 1. Its score of 1e12 is
  // clamped to INT_MAX and the entry is kept.
  EXPECT_EQ(decoded->_privateScores[1], RankingTestObject::Score("Rin", INT_MAX, "26/12/20 Sun"));
  for (int i = 2; i < SaveData::kPrivateScoreNums; ++i) EXPECT_TRUE(decoded->_privateScores[i].IsEmpty()) << i;
  // The indices name positions in the input, before the others move up. Entry 3 is reported for
  // its score alone, and the empty entries add no problem.
  const std::vector<std::string> fields = {"_privateScores: ", "_privateScores[1]: ", "_privateScores[2]: ",
                                           "_privateScores[3].score: "};
  ASSERT_EQ(problems.size(), fields.size());
  // Eleven entries: the list's own problem comes first.
  for (std::size_t i = 0; i < fields.size(); ++i) EXPECT_TRUE(problems[i].starts_with(fields[i])) << problems[i];
}

TEST_F(SaveTest, LoadKeepsTheNameOfARecordWithADamagedFieldAndLogsTheField) {
  {
    SaveStore store(_dir);
    // Null is no valid flag value, but the record is still a JSON object, so Load succeeds and
    // only that field falls back to 0.
    store.SaveRecord(SaveSystem::kSaveDataKey, R"({"_maxContinue":5,"_userName":"Rin","_flag":null})");
  }
  SaveSystem save(_dir);
  ASSERT_TRUE(save.Load());
  EXPECT_EQ(save.UserName(), "Rin");
  EXPECT_EQ(save.CurrentSaveData()._maxContinue, 5);
  EXPECT_EQ(save.CurrentSaveData()._flag, 0);
  ASSERT_EQ(_warnings.size(), 1u);
  EXPECT_NE(_warnings[0].find("_flag"), std::string::npos) << _warnings[0];
  EXPECT_EQ(RecordKeys(), std::vector<std::string>{SaveSystem::kSaveDataKey});  // nothing moved aside
}

TEST_F(SaveTest, UndecodableRecordIsMovedAsideAndDefaultsAreUsed) {
  {
    SaveStore store(_dir);
    // The closing brace is left out, so the whole text fails to parse. This is unlike a damaged
    // field, which costs only that field.
    store.SaveRecord(SaveSystem::kSaveDataKey, R"({"_maxContinue":"broken")");
  }
  SaveSystem save(_dir);
  EXPECT_FALSE(save.Load());
  EXPECT_EQ(save.CurrentSaveData(), SaveData());
  ASSERT_EQ(_warnings.size(), 1u);

  const auto keys = RecordKeys();
  // A single key means the bad record was renamed, not copied: nothing is left under the normal
  // key to fail again at the next load.
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_TRUE(keys[0].starts_with("SaveData.corrupt-")) << keys[0];
  // The text is kept unchanged under its new key.
  EXPECT_EQ(save.Store().LoadRecord(keys[0]), R"({"_maxContinue":"broken")");

  // The next save point writes a good record beside the kept one.
  EXPECT_TRUE(save.SaveCurrentData());
  EXPECT_EQ(RecordKeys().size(), 2u);
}

TEST_F(SaveTest, UnreadableDatabaseIsMovedAsideAndTheGameStarts) {
  fs::create_directories(_dir);
  // These bytes lack the header that every SQLite file starts with, so SQLite cannot read the file
  // as a database.
  const std::string garbage(4096, '\x5a');
  std::ofstream(DbPath(), std::ios::binary) << garbage;

  SaveSystem save(_dir);
  EXPECT_FALSE(save.Load());
  EXPECT_EQ(save.CurrentSaveData(), SaveData());
  EXPECT_EQ(_warnings.size(), 1u);
  // Saving goes on in a file: the store made a new database in place of the moved one and did not
  // fall back to memory.
  EXPECT_TRUE(save.Store().IsPersistent());

  const auto aside = save.Store().MovedAsidePath();
  ASSERT_TRUE(aside.has_value());
  EXPECT_NE(aside->filename().string().find("ringwash.db.corrupt-"), std::string::npos);
  std::ifstream kept(*aside, std::ios::binary);
  // Byte for byte the old content, so moving the file aside loses nothing.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), garbage);

  // The fresh database works.
  save.SetUserName("After");
  ASSERT_TRUE(save.SaveCurrentData());
  SaveSystem reopened(_dir);
  ASSERT_TRUE(reopened.Load());
  EXPECT_EQ(reopened.UserName(), "After");
}

// A database of another layout (another build's, or a hand-made one) would fail every save for ever.
TEST_F(SaveTest, DatabaseWithAnotherLayoutIsMovedAsideLikeABrokenOne) {
  // All three are valid SQLite files, so opening them succeeds and only a look at the tables can
  // tell them apart. The first lacks the value column and the last has no records table.
  const char* layouts[] = {
      "CREATE TABLE records(key TEXT PRIMARY KEY, payload TEXT);",
      "CREATE TABLE records(key TEXT, value TEXT);",  // no key constraint: saves cannot replace
      "CREATE TABLE prefs(name TEXT PRIMARY KEY, value INTEGER);",
  };
  for (const char* layout : layouts) {
    // Each layout starts in an empty folder, so neither the good database nor the moved file of
    // the previous turn can affect it.
    fs::remove_all(_dir);
    fs::create_directories(_dir);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(DbPath().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, layout, nullptr, nullptr, nullptr), SQLITE_OK) << layout;
    // Closed before SaveSystem opens the same file, so this connection does not stand in its way.
    sqlite3_close(db);
    // The fixture's list spans the whole test, while the count below is meant for one layout.
    _warnings.clear();

    SaveSystem save(_dir);
    EXPECT_FALSE(save.Load()) << layout;
    ASSERT_TRUE(save.Store().MovedAsidePath().has_value()) << layout;
    EXPECT_TRUE(fs::exists(*save.Store().MovedAsidePath())) << layout;
    ASSERT_EQ(_warnings.size(), 1u) << layout;
    EXPECT_NE(_warnings[0].find("another layout"), std::string::npos) << _warnings[0];

    save.SetUserName("Fresh");
    ASSERT_TRUE(save.SaveCurrentData()) << layout;
    // A second kind of record is saved too, so the new table is shown to hold more than the save
    // data.
    ASSERT_TRUE(save.SetContinueStageIdx(3)) << layout;
    SaveSystem reopened(_dir);
    ASSERT_TRUE(reopened.Load()) << layout;
    EXPECT_EQ(reopened.UserName(), "Fresh");
  }
}

TEST_F(SaveTest, StoreThatCannotBeCreatedRunsInMemory) {
  // The folder is a plain file, so no database can live in it.
  fs::create_directories(_dir.parent_path());
  std::ofstream(_dir) << "x";
  {
    SaveSystem save(_dir);
    EXPECT_FALSE(save.Load());
    EXPECT_FALSE(save.Store().IsPersistent());
    EXPECT_EQ(_warnings.size(), 1u);
    save.SetUserName("Kept for this run");
    EXPECT_TRUE(save.SaveCurrentData());
    // Loads from the same SaveSystem that saved, since the in-memory records last only as long as
    // its store. The block ends before the plain file is removed.
    ASSERT_TRUE(save.Load());
    EXPECT_EQ(save.UserName(), "Kept for this run");
  }
  fs::remove(_dir);
}

// A writer killed at a random moment leaves either the previous record or the next one, whole.
TEST_F(SaveTest, RecordSurvivesAKillInTheMiddleOfWriting) {
  // A name of 256 KiB spreads each record over many database pages, which makes it more likely
  // that the kill lands in the middle of a write.
  constexpr int kNameLength = 256 * 1024;
  // The rounds share one folder, so each writer goes on from the record that survived the previous
  // kill.
  for (int round = 0; round < 10; ++round) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      SaveSystem save(_dir);
      save.Load();
      // The child never leaves this loop; only the kill ends it, so it cannot run on into the
      // parent's checks. Flag and name come from the same generation: 27 gives a name made of 'b'
      // only. A record mixed from two generations would therefore show.
      for (int generation = save.CurrentSaveData()._flag + 1;; ++generation) {
        save.CurrentSaveData()._flag = generation;
        save.CurrentSaveData()._userName.assign(kNameLength, static_cast<char>('a' + generation % 26));
        save.SaveCurrentData();
        // Signals once, after the first save has returned, so the parent does not kill the child
        // before a complete record exists.
        if (ready[1] >= 0) {
          (void)!write(ready[1], "r", 1);
          close(ready[1]);
          ready[1] = -1;
        }
      }
    }
    // With the parent's write end closed, the read below returns 0 if the child dies early,
    // instead of blocking for ever.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    // The delay grows from 1.5 ms in the first round to 16.8 ms in the last, so the kills fall at
    // different points of the writing.
    std::this_thread::sleep_for(std::chrono::microseconds(1500 + 1700 * round));
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is gone, so its file locks are released before the parent opens the
    // database.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    SaveSystem save(_dir);
    ASSERT_TRUE(save.Load()) << "round " << round;
    const SaveData& d = save.CurrentSaveData();
    ASSERT_EQ(d._userName.size(), static_cast<std::size_t>(kNameLength));
    // The flag tells which letter the name must consist of, so the check needs no knowledge of
    // which generation survived.
    EXPECT_EQ(d._userName, std::string(kNameLength, static_cast<char>('a' + d._flag % 26)));
    // No warning means that the store opened and the record decoded as they were, with nothing
    // moved aside.
    EXPECT_TRUE(_warnings.empty());
  }
}

}  // namespace
}  // namespace rw
