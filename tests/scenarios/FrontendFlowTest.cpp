// The front end through the real binary with scripted taps: the first start's language choice, the
// top menu, stage select with its one-time notice and back; a second start going straight to the
// top menu; a registered player starting a challenge (log-in, then the play scene) and switching
// the ranking tabs; every top-menu, options and stage-select button tapped by its shown label, in
// English and then in Japanese.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ScenarioRunner.h"
#include "game/controller/SaveSystem.h"

namespace rw::test {
namespace {

// Positions are 0..1 of the window, y down, at the centres of the controls on the 1080x1920 canvas.
struct Press {
  int frame;
  float x, y;
};
constexpr Press kTitle{20, 0.5f, 0.5f};
constexpr float kEnglishY = 0.588f, kConfirmY = 0.729f;
constexpr float kMenuButtonY[] = {0.49f, 0.62f, 0.75f};
constexpr float kNoticeOkY = 0.573f;
constexpr float kBackX = 0.204f, kBackY = 0.927f;

constexpr float kTabX[] = {0.18f, 0.39f, 0.61f, 0.82f};  // month, week, today, mine
constexpr float kTabY = 0.256f;
constexpr float kLeaveY = 0.932f;

std::string Script(const std::vector<Press>& presses, const std::vector<int>& probes = {}) {
  std::string s;
  for (const Press& p : presses) s += Touch(p.frame, p.x, p.y, 2);
  for (int frame : probes) s += Probe(frame);
  return s;
}

RunResult RunWithTaps(const std::string& dir, const std::vector<Press>& presses, int frames,
                      std::vector<int> probes = {}) {
  if (probes.empty()) probes.push_back(frames - 1);
  const std::string script = WriteFile(dir, "flow.toml", Script(presses, probes));
  return RunGame({"--headless", "--frames", std::to_string(frames), "--events", "--save-dir", dir, "--script", script});
}

std::vector<std::string> Scenes(const RunResult& r) {
  std::vector<std::string> names;
  for (const auto& e : r.Of("scene")) names.push_back(e["name"]);
  return names;
}

// A save with the ranking name "Mika" and the language chosen (1 is English).
void SaveRegisteredPlayer(const std::string& dir, int language = 0, int openedStageIdx = 0) {
  SaveSystem save(dir);
  save.SetUserName("Mika");
  save.CurrentSaveData()._language = language;
  save.CurrentSaveData()._openedStageIdx = openedStageIdx;
  save.CurrentSaveData().SetFlag(SaveData::SettedLanguageSetting);
  ASSERT_TRUE(save.SaveCurrentData());
}

TEST(FrontendFlowTest, FirstStartAsksTheLanguageThenStageSelectAndBack) {
  const std::string dir = TempDir("frontend-first");
  const RunResult r = RunWithTaps(dir,
                          {kTitle,
                           {40, 0.5f, kEnglishY},
                           {60, 0.5f, kConfirmY},
                           {220, 0.5f, kMenuButtonY[0]},
                           {420, 0.5f, kNoticeOkY},
                           {460, kBackX, kBackY}},
                          600);
  ASSERT_EQ(r.exitCode, 0) << r.stdoutText;
  EXPECT_EQ(Scenes(r), (std::vector<std::string>{"Title02", "TopMenu", "StageSelect", "TopMenu"}));
  const auto probes = r.Of("probe");
  ASSERT_EQ(probes.size(), 1u);
  EXPECT_EQ(probes[0]["language"], 1);
  EXPECT_EQ(probes[0]["flag"], 16 | 8);  // language chosen, the mode notice seen

  // The second start: the first tap goes straight to the top menu, the title music carrying on.
  const RunResult again = RunWithTaps(dir, {kTitle}, 150);
  ASSERT_EQ(again.exitCode, 0) << again.stdoutText;
  EXPECT_EQ(Scenes(again), (std::vector<std::string>{"Title02", "TopMenu"}));
  int mainMusic = 0;
  for (const auto& m : again.Of("music")) mainMusic += m["name"] == "msc_Main";
  EXPECT_EQ(mainMusic, 1);
}

TEST(FrontendFlowTest, RegisteredPlayerStartsAChallengeAfterTheLogIn) {
  const std::string dir = TempDir("frontend-challenge");
  SaveRegisteredPlayer(dir);
  const RunResult r = RunWithTaps(dir, {kTitle, {170, 0.5f, kMenuButtonY[1]}, {230, 0.5f, kMenuButtonY[0]}}, 1500);  // room for the log-in answer
  ASSERT_EQ(r.exitCode, 0) << r.stdoutText;
  const std::vector<std::string> scenes = Scenes(r);
  ASSERT_GE(scenes.size(), 3u) << r.stdoutText;
  EXPECT_EQ(scenes[1], "TopMenu");
  EXPECT_EQ(scenes[2], "TestLevel");
  bool loginLogged = false;  // no account of that name on this device's server: logged, play starts anyway
  for (const auto& log : r.Of("log")) loginLogged |= std::string(log["text"]).rfind("LoginError: ", 0) == 0;
  EXPECT_TRUE(loginLogged);
  const auto probes = r.Of("probe");
  ASSERT_EQ(probes.size(), 1u);
  EXPECT_EQ(probes[0]["mode"], "challenge");  // the mode the top menu set is the one the level plays
}

// Share of the screenshot's pixels that have the colour rgb (0xRRGGBB).
double ShareOfColour(const std::string& png, uint32_t rgb) {
  long same = 0, all = 0;
  const bool read = VisitPixels(png, 4, [&](int r, int g, int b) {
    same += static_cast<uint32_t>(r << 16 | g << 8 | b) == rgb;
    ++all;
  });
  return read && all ? static_cast<double>(same) / static_cast<double>(all) : -1;
}

// A challenge's start may show an advert while the screen is covered for the log-in (this seed
// draws one): the advert is seen over the cover and can be closed, and more taps on the start
// button meanwhile change nothing; then play starts once.
TEST(FrontendFlowTest, AnAdvertAtAChallengeStartShowsOverTheCoverAndMoreStartTapsDoNothing) {
  const std::string dir = TempDir("frontend-start-advert");
  SaveRegisteredPlayer(dir);
  const float start = kMenuButtonY[0];
  std::string script = Script({kTitle, {170, 0.5f, kMenuButtonY[1]}, {230, 0.5f, start}, {240, 0.5f, start},
                               {300, 0.5f, start}, {420, 0.5f, start}});
  constexpr int kAdvertShown = 400, kClose = 460, kFrames = 700;
  script += Probe(kAdvertShown) + Tap(kClose, "HouseAdvertClose");
  const std::string png = dir + "/advert.png";
  const RunResult r = RunGame({"--headless", "--seed", "4", "--frames", std::to_string(kFrames), "--events", "--save-dir",
                               dir, "--script", WriteFile(dir, "start.toml", script), "--screenshot",
                               std::to_string(kAdvertShown) + "=" + png});
  ASSERT_EQ(r.exitCode, 0) << r.stdoutText;
  const auto probes = r.Of("probe");
  ASSERT_EQ(probes.size(), 1u);
  EXPECT_EQ(probes[0]["scene"], "TopMenu");
  ASSERT_EQ(probes[0].value("advert", ""), "video") << "the seed no longer draws the start advert";
  // What the player sees: the advert, not the cover's colour.
  EXPECT_LT(ShareOfColour(png, 0x1d2a3a), 0.05);
  EXPECT_GE(ShareOfColour(png, 0x1d2a3a), 0.0);
  EXPECT_EQ(Scenes(r), (std::vector<std::string>{"Title02", "TopMenu", "TestLevel"}));
  int presses = 0;
  for (const auto& c : r.Of("cue")) presses += c["frame"] >= 230 && c["name"] == "se_UI_Push";
  EXPECT_EQ(presses, 1) << "one start, one press sound";
  std::filesystem::remove_all(dir);
}

TEST(FrontendFlowTest, RankingTabsSwitchListsAndLeavingOpensTheChallengeLayout) {
  const std::string dir = TempDir("frontend-ranking");
  SaveRegisteredPlayer(dir);
  const RunResult r = RunWithTaps(dir,
                                  {kTitle,
                                   {170, 0.5f, kMenuButtonY[1]},
                                   {230, 0.5f, kMenuButtonY[1]},
                                   {600, kTabX[0], kTabY},
                                   {800, kTabX[3], kTabY},
                                   {1000, 0.5f, kLeaveY}},
                                  1300, {590, 790, 990, 1290});
  ASSERT_EQ(r.exitCode, 0) << r.stdoutText;
  EXPECT_EQ(Scenes(r), (std::vector<std::string>{"Title02", "TopMenu", "RankingScene", "TopMenu"}));
  const auto probes = r.Of("probe");
  ASSERT_EQ(probes.size(), 4u);
  const int kShow = 3;
  const int kMonthly = 0, kDayly = 2, kPlayer = 6;
  const int expected[] = {kDayly, kMonthly, kPlayer};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(probes[i]["rankingState"], kShow);
    EXPECT_EQ(probes[i]["ranking"], expected[i]);
  }
  EXPECT_EQ(probes[3]["topMenuLayout"], 1);  // the challenge layout
}

// Taps by shown label (or object name), as a player reads the screen.
struct LabelTap {
  int frame;
  const char* target;
};

// The title tapped, then the labels, with probes at the frames given; every label is found.
RunResult RunLabelTaps(const std::string& dir, const std::vector<LabelTap>& taps, const std::vector<int>& probes,
                       int frames) {
  std::string script = Script({kTitle});
  for (const LabelTap& t : taps) script += Tap(t.frame, t.target);
  for (int frame : probes) script += Probe(frame);
  RunResult r = RunGame({"--headless", "--frames", std::to_string(frames), "--events", "--save-dir", dir, "--script",
                         WriteFile(dir, "labels.toml", script)});
  EXPECT_EQ(r.exitCode, 0) << r.stdoutText;
  for (const auto& log : r.Of("log"))
    EXPECT_EQ(std::string(log["text"]).rfind("Tap target not found", 0), std::string::npos) << log["text"];
  return r;
}

TEST(FrontendFlowTest, EveryButtonTappedByItsLabelDoesWhatItSaysInBothLanguages) {
  const std::string dir = TempDir("frontend-labels");
  SaveRegisteredPlayer(dir, 1, 4);
  const std::vector<LabelTap> taps = {
      {170, "Options"},          {230, "Credits"},         {270, "Close"},         {300, "LeftHandedToggle"},
      {330, "Delete Data"},      {360, "No"},              {390, "日本語"},        {420, "もどる"},
      {460, "チャレンジモード"}, {540, "もどる"},          {620, "ステージモード"}, {820, "OK"},
      {860, "STAGE 1"},
  };
  struct Probe {
    int frame;
    const char* field;
    nlohmann::json expected;
  } probes[] = {
      {200, "topMenuLayout", 2},  // options
      {250, "credits", true},
      {290, "credits", false},
      {345, "notice",
       "Delete your save data?\nSound, language, Left-Handed\nand Screen Shake are reset.\n(Your name is kept.)"},
      {370, "notice", nullptr},   // "No" only closes the question
      {372, "openedStageIdx", 4},  // and deletes nothing
      {400, "language", 0},       // relabelled at once: the next taps use the Japanese labels
      {440, "topMenuLayout", 0},
      {520, "topMenuLayout", 1},  // challenge: the name is registered, so no dialog
      {600, "topMenuLayout", 0},
      {800, "scene", "StageSelect"},
      {840, "flag", 16 | 8},      // the mode notice's OK marks it seen
  };
  std::vector<int> probeFrames;
  for (const Probe& p : probes) probeFrames.push_back(p.frame);
  const RunResult r = RunLabelTaps(dir, taps, probeFrames, 1100);
  ASSERT_EQ(r.exitCode, 0);
  const auto shown = r.Of("probe");
  ASSERT_EQ(shown.size(), std::size(probes));
  for (size_t i = 0; i < shown.size(); ++i) {
    const nlohmann::json& got = shown[i].contains(probes[i].field) ? shown[i][probes[i].field] : nlohmann::json();
    EXPECT_EQ(got, probes[i].expected) << "frame " << probes[i].frame << " " << probes[i].field;
  }
  EXPECT_EQ(Scenes(r), (std::vector<std::string>{"Title02", "TopMenu", "StageSelect", "NextLevel", "TestLevel"}));
  const auto cues = r.Of("cue");
  for (const LabelTap& t : taps) {
    const auto sounded = std::count_if(cues.begin(), cues.end(), [&](const nlohmann::json& c) {
      return c["frame"] >= t.frame && c["frame"] < t.frame + 5;
    });
    EXPECT_EQ(sounded, 1) << "one press, one sound: " << t.target;
  }
  SaveSystem after(dir);
  ASSERT_TRUE(after.Load());
  EXPECT_TRUE(after.LeftHanded()) << "the switch was kept when the options were left";
  EXPECT_EQ(after.CurrentSaveData()._language, 0);
}

TEST(FrontendFlowTest, DeletingTheDataRelabelsTheOptionsAndResetsTheSwitchesItNames) {
  const std::string dir = TempDir("frontend-delete");
  SaveRegisteredPlayer(dir, 1, 4);
  {
    SaveSystem save(dir);
    ASSERT_TRUE(save.SetLeftHanded(true));
    ASSERT_TRUE(save.SetScreenShake(false));
  }
  // Options, Delete Data, Yes; then the panel is Japanese: its credits open by their Japanese label.
  const RunResult r =
      RunLabelTaps(dir, {{170, "Options"}, {230, "Delete Data"}, {270, "Yes"}, {310, "クレジット"}}, {300, 330}, 340);
  ASSERT_EQ(r.exitCode, 0);
  const auto probes = r.Of("probe");
  ASSERT_EQ(probes.size(), 2u);
  EXPECT_EQ(probes[0]["language"], 0);
  EXPECT_EQ(probes[0]["flag"], 0) << "the title asks for the language again";
  EXPECT_EQ(probes[0]["openedStageIdx"], 0);
  EXPECT_EQ(probes[0]["userName"], "Mika");
  EXPECT_EQ(probes[1]["credits"], true) << "the options' labels follow the fresh record's language";
  SaveSystem after(dir);
  ASSERT_TRUE(after.Load());
  EXPECT_FALSE(after.LeftHanded()) << "as the question says";
  EXPECT_TRUE(after.ScreenShake());
  std::filesystem::remove_all(dir);
}

TEST(FrontendFlowTest, ASavedLanguageTheGameDoesNotHaveIsAskedForAgain) {
  for (const int damaged : {2, -1, 1000}) {
    const std::string dir = TempDir("frontend-language");
    {
      SaveSystem save(dir);
      save.CurrentSaveData()._language = damaged;
      save.CurrentSaveData().SetFlag(SaveData::SettedLanguageSetting);
      ASSERT_TRUE(save.SaveCurrentData());
    }
    // A tap on the title then opens the language choice, whose Japanese button taps by its label
    // (so the language panel came up).
    SCOPED_TRACE(damaged);
    const RunResult r = RunLabelTaps(dir, {{60, "日本語"}}, {2}, 80);
    ASSERT_EQ(r.exitCode, 0);
    const auto probes = r.Of("probe");
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_EQ(probes[0]["language"], 0);
    EXPECT_EQ(probes[0]["flag"], 0);
    bool warned = false;
    for (const auto& log : r.Of("log"))
      warned |= log["level"] == "warning" && std::string(log["text"]).find("language") != std::string::npos;
    EXPECT_TRUE(warned);
    std::filesystem::remove_all(dir);
  }
}

}  // namespace
}  // namespace rw::test
