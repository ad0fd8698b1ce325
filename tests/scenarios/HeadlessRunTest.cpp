// The headless contract: a run starts its scene, prints events, probes, transform dumps,
// screenshots, takes scripted keys, and repeats byte for byte with the same seed and script.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <regex>

#include "ScenarioRunner.h"

namespace rw::test {
namespace {

// Runs the real game headless through RunGame and checks what comes back: the exit code, the
// events that RunResult::Of picks out by type, and the screenshot files. Scripts are written as
// TOML into a temporary folder that also serves as the save folder or holds it. DigestOf,
// FirstDifference, Find and FloatOfHex work on the transform dumps, so that the digest the game
// prints is recomputed from its own listed objects instead of being taken on trust. ASSERT guards
// the results that later lines index or dereference, and EXPECT lets the remaining checks go on.
TEST(HeadlessRunTest, TitleRunPrintsItsSceneAndWritesAScreenshot) {
  const std::string dir = TempDir("title");
  const std::string png = dir + "/a.png";
  // The screenshot argument has the form frame=path; frame 60 lies inside the 90 frames run, so
  // the file is there to read once the game has exited.
  const RunResult r = RunGame({"--headless", "--frames", "90", "--events", "--save-dir", dir,
                               "--screenshot", "60=" + png});
  ASSERT_EQ(r.exitCode, 0) << r.stdoutText;
  const auto scenes = r.Of("scene");
  // Must stop the test when no scene came, because the next lines index element 0.
  ASSERT_FALSE(scenes.empty());
  EXPECT_EQ(scenes[0]["name"], "Title02");
  EXPECT_EQ(scenes[0]["frame"], 0);
  const auto music = r.Of("music");
  ASSERT_EQ(music.size(), 1u);  // started once, never restarted
  EXPECT_EQ(music[0]["name"], "msc_Main");
  EXPECT_EQ(music[0]["frame"], 1);

  Screenshot shot;
  ASSERT_TRUE(ReadScreenshot(png, shot));
  EXPECT_EQ(shot.width, 1080);
  EXPECT_EQ(shot.height, 1920);
  // Not blank: more than one colour on the screen.
  bool varied = false;
  // Samples every seventh pixel each way and compares its three colour bytes with those of the top
  // left pixel; one mismatch ends both loops.
  for (int y = 0; y < shot.height && !varied; y += 7)
    for (int x = 0; x < shot.width && !varied; x += 7)
      varied = !std::equal(shot.At(x, y), shot.At(x, y) + 3, shot.At(0, 0));
  EXPECT_TRUE(varied);
}

TEST(HeadlessRunTest, ProbesReportSceneAndTimeScale) {
  const std::string dir = TempDir("probe");
  // Both probe frames lie below the 12 frames run; a probe past the end would leave the count of
  // two unmet.
  const std::string script = WriteFile(dir, "s.toml", Probe(3) + Probe(10));
  const RunResult r = RunGame({"--headless", "--frames", "12", "--events", "--save-dir", dir, "--script", script});
  ASSERT_EQ(r.exitCode, 0);
  const auto probes = r.Of("probe");
  ASSERT_EQ(probes.size(), 2u);
  EXPECT_EQ(probes[0]["frame"], 3);
  EXPECT_EQ(probes[1]["frame"], 10);
  EXPECT_EQ(probes[0]["scene"], "Title02");
  EXPECT_TRUE(probes[0].contains("timeScale"));
}

TEST(HeadlessRunTest, SameSeedAndScriptGiveTheSameEventsByteForByte) {
  const std::string dir = TempDir("repeat");
  const std::string script = WriteFile(dir, "s.toml", R"(
[[touch]]
frame = 5
phase = "began"
x = 0.3
y = 0.6
[[touch]]
frame = 30
phase = "moved"
x = 0.5
y = 0.6
[[touch]]
frame = 40
phase = "ended"
x = 0.5
y = 0.6
[[probe]]
frame = 45
)");
  // Both runs get this one argument list, seed and save folder included, so nothing on the command
  // line can account for a difference in their output.
  const std::vector<std::string> args = {"--headless", "--frames", "120", "--events", "--seed", "9",
                                         "--save-dir", dir, "--script", script};
  const RunResult a = RunGame(args);
  const RunResult b = RunGame(args);
  ASSERT_EQ(a.exitCode, 0);
  // Two empty outputs would also compare equal, so the text has to be shown to hold something
  // first.
  EXPECT_FALSE(a.stdoutText.empty());
  EXPECT_EQ(a.stdoutText, b.stdoutText);
}

// Takes the hex digits as the bit pattern of a 32-bit float, not as a number to convert:
// "3f800000" gives 1.0f.
float FloatOfHex(const std::string& hex) {
  const auto bits = static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16));
  float v;
  // Copies the bits unchanged; a cast from bits to float would turn 0x3f800000 into 1065353216.0f.
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// The digest as docs/headless.md defines it, from the listed objects.
std::string DigestOf(const nlohmann::json& objects) {
  // The 64-bit FNV-1a start value; each byte is XORed in before the multiplication, which wraps
  // modulo 2^64. Swapping the two steps gives another digest.
  std::uint64_t h = 14695981039346656037ull;
  const auto add = [&h](unsigned char byte) { h = (h ^ byte) * 1099511628211ull; };
  for (const auto& o : objects) {
    for (char c : o["path"].get<std::string>()) add(static_cast<unsigned char>(c));
    // A zero byte closes the path, so its last characters cannot run into the number bytes that
    // follow.
    add(0);
    // The order p, r, s is part of the digest: the same words fed in another order give another
    // value.
    std::vector<std::string> words = {o["p"][0], o["p"][1], o["p"][2], o["r"], o["s"][0], o["s"][1], o["s"][2]};
    for (const std::string& w : words) {
      const auto bits = static_cast<std::uint32_t>(std::stoul(w, nullptr, 16));
      // Feeds the low byte first whatever the host's byte order: "3f800000" goes in as 00, 00, 80,
      // 3f.
      for (int i = 0; i < 4; ++i) add(static_cast<unsigned char>(bits >> (8 * i)));
    }
  }
  // Sixteen hex digits, padded with leading zeros, and the closing NUL.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

// Gives the index of the first object that differs in any field, path included, or nothing when
// the lists are equal. If one list is merely the start of the other, the answer is the shorter
// length: 12 objects against 15 give 12.
std::optional<size_t> FirstDifference(const nlohmann::json& a, const nlohmann::json& b) {
  const auto& oa = a["objects"];
  const auto& ob = b["objects"];
  for (size_t i = 0; i < std::min(oa.size(), ob.size()); ++i)
    if (oa[i] != ob[i]) return i;
  if (oa.size() != ob.size()) return std::min(oa.size(), ob.size());
  return std::nullopt;
}

// The pointer points into the dump passed in, so it is good only while that dump lives; null means
// that no object has the path.
const nlohmann::json* Find(const nlohmann::json& dump, const std::string& path) {
  for (const auto& o : dump["objects"])
    if (o["path"] == path) return &o;
  return nullptr;
}

// A touch at frame 150 turns the cleaner: a run with it and one without agree object for object at
// frame 100 and part by frame 200, and the dumps name where; the same script repeats bit for bit.
TEST(HeadlessRunTest, TransformDumpsGiveEveryObjectInExactBitsAndWhereTwoRunsPart) {
  const std::string dir = TempDir("transforms");
  const std::string common = Tap(70, "TutorialNext") + Tap(80, "TutorialNext") + Dumps(100, 250, 100);
  const std::string turn = Touch(150, 0.25f, 0.5f, 3);
  // Each run gets a save folder of its own, so nothing one run saves can reach the next and part
  // them.
  const auto run = [&](const std::string& name, const std::string& script) {
    const std::string saves = dir + "/" + name;
    std::filesystem::create_directories(saves);
    return RunGame({"--headless", "--scene", "TestLevel", "--mode", "stage", "--stage", "1", "--seed", "3",
                    "--frames", "250", "--events", "--script", WriteFile(dir, name + ".toml", script),
                    "--save-dir", saves});
  };
  const RunResult still = run("still", common), again = run("again", common), turned = run("turned", common + turn);
  // The folder can go already, since the checks below use only the output held in the results.
  std::filesystem::remove_all(dir);
  ASSERT_EQ(still.exitCode, 0);
  ASSERT_EQ(turned.exitCode, 0);
  const auto dumps = still.Of("transforms"), turnedDumps = turned.Of("transforms");
  ASSERT_EQ(dumps.size(), 2u);
  ASSERT_EQ(turnedDumps.size(), 2u);
  EXPECT_EQ(dumps[0]["frame"], 100);
  EXPECT_EQ(dumps[1]["frame"], 200);

  const std::regex word("[0-9a-f]{8}");
  for (const auto& dump : dumps) {
    ASSERT_GT(dump["objects"].size(), 10u);
    EXPECT_EQ(dump["count"], dump["objects"].size());
    for (const auto& o : dump["objects"]) {
      EXPECT_FALSE(o["path"].get<std::string>().empty());
      ASSERT_EQ(o["p"].size(), 3u);
      ASSERT_EQ(o["s"].size(), 3u);
      for (const auto& w : {o["p"][0], o["p"][1], o["p"][2], o["r"], o["s"][0], o["s"][1], o["s"][2]})
        EXPECT_TRUE(std::regex_match(w.get<std::string>(), word)) << w;
    }
    // Ties the printed digest to the printed objects, so equal digests can stand for equal lists.
    EXPECT_EQ(dump["digest"], DigestOf(dump["objects"]));
  }
  // The cleaner runs on without stopping, at its own size.
  const nlohmann::json* before = Find(dumps[0], "Player");
  const nlohmann::json* after = Find(dumps[1], "Player");
  ASSERT_TRUE(before && after);
  EXPECT_NE((*before)["p"], (*after)["p"]);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(FloatOfHex((*after)["s"][i]), 1.0f);

  EXPECT_EQ(again.stdoutText, still.stdoutText);
  // Compares whole dumps, frame and count included: the touch at frame 150 must leave no trace at
  // frame 100.
  EXPECT_EQ(turnedDumps[0], dumps[0]);
  EXPECT_FALSE(FirstDifference(turnedDumps[0], dumps[0]));
  EXPECT_NE(turnedDumps[1]["digest"], dumps[1]["digest"]);
  const auto parted = FirstDifference(turnedDumps[1], dumps[1]);
  // Tests whether an index is present, not its value, so a difference at index 0 counts too.
  ASSERT_TRUE(parted);
  EXPECT_FALSE(turnedDumps[1]["objects"][*parted]["path"].get<std::string>().empty());
  const nlohmann::json* turnedPlayer = Find(turnedDumps[1], "Player");
  ASSERT_TRUE(turnedPlayer);
  EXPECT_NE(*turnedPlayer, *after);
}

TEST(HeadlessRunTest, ScriptedF1OpensTheDeveloperPanelsOfADebugRunInTurn) {
  const std::string dir = TempDir("keys");
  // Each page's own control is tapped while it is open: the options' switch, then the tuning's
  // start button; the third F1 closes the panels, so the last tap finds nothing.
  const std::string script = WriteFile(dir, "keys.toml", R"(
[[key]]
frame = 10
key = "F1"
[[tap]]
frame = 20
target = "_isPlayerInvinsible"
[[key]]
frame = 30
key = "F1"
[[tap]]
frame = 40
target = "_enemyIsBulletHitGameOver"
[[key]]
frame = 50
key = "F1"
[[tap]]
frame = 60
target = "_isAllStageOpen"
)");
  const RunResult r =
      RunGame({"--headless", "--debug", "--frames", "70", "--events", "--save-dir", dir, "--script", script});
  ASSERT_EQ(r.exitCode, 0) << r.stdoutText;
  std::vector<int> missed;
  // Collects the frames of the taps that missed; rfind with position 0 matches only at the start
  // of the text.
  for (const auto& log : r.Of("log"))
    if (std::string(log["text"]).rfind("Tap target not found", 0) == 0) missed.push_back(log["frame"]);
  // A list holding just 60 proves both halves at once: the taps at 20 and 40 found their controls,
  // and the one at 60 did not.
  EXPECT_EQ(missed, std::vector<int>{60});
  std::filesystem::remove_all(dir);
}

TEST(HeadlessRunTest, BadInputsExitWithAClearError) {
  const std::string dir = TempDir("bad");
  const std::string broken = WriteFile(dir, "broken.toml", "[[touch]]\nframe = \"soon\"\n");
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string text;
  };
  const std::vector<Case> cases = {
      {{"--scene", "NoSuchScene"}, 1, "Scene not found: NoSuchScene"},
      {{"--script", broken}, 1, "broken.toml:1"},
      {{"--script", dir + "/missing.toml"}, 1, "cannot be read"},
  };
  for (const Case& c : cases) {
    // A save folder of the test's own: the user's is never made.
    std::vector<std::string> args = {"--headless", "--frames", "1", "--events", "--save-dir", dir};
    // The case's own arguments follow the common ones, so every case runs headless for one frame
    // with the test's save folder.
    args.insert(args.end(), c.args.begin(), c.args.end());
    const RunResult r = RunGame(args);
    EXPECT_EQ(r.exitCode, c.code) << c.text;
    // Looks for a part of the output only, as the full script path varies with the temporary
    // folder.
    EXPECT_NE(r.stdoutText.find(c.text), std::string::npos) << r.stdoutText;
  }
  // A malformed command line has its own exit code, 2, apart from the 1 of the failures above.
  EXPECT_EQ(RunGame({"--frames", "x"}).exitCode, 2);
  // No GL at all: one clear error line, exit 1, no crash.
  const RunResult noGl = RunGame({"--headless", "--frames", "1", "--events", "--save-dir", dir}, "dummy");
  EXPECT_EQ(noGl.exitCode, 1);
  const auto logs = noGl.Of("log");
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(logs[0]["level"], "error");
  EXPECT_NE(logs[0]["text"].get<std::string>().find("Could not create the game window"), std::string::npos);
}

}  // namespace
}  // namespace rw::test
