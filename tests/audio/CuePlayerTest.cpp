// Cue players on a frame-driven audio clock: statuses, unknown cues, the music rule, pause, volumes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "AudioTestSheet.h"
#include "audio/AudioSource.h"
#include "audio/AudioSystem.h"
#include "audio/CuePlayer.h"
#include "audio/SoundControl.h"
#include "engine/Log.h"

namespace rw {
namespace {

using Status = CuePlayer::Status;
// One frame at 60 Hz, the step by which these tests move the audio clock.
constexpr double kFrame = 1.0 / 60.0;

// Gives each test its own audio system over a copy of the shared sheet. No device is opened, so
// playback moves on only when a test calls Frames or pulls sound from the mixer itself.
class CuePlayerTest : public testing::Test {
 protected:
  void SetUp() override {
    _audio.Init(CueSheet(test::GameSheet()), false);
    // Each reported cue is kept as number, space, name, for example "43 se_Clean", so one
    // comparison checks both.
    _audio.SetCueListener([this](int number, std::string_view name) { _cues.push_back(std::to_string(number) + " " + std::string(name)); });
    _audio.SetMusicListener([this](std::string_view name) { _music.emplace_back(name); });
  }
  // Advances in single frames, as a game loop would, rather than in one jump of count * kFrame.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) _audio.Advance(kFrame);
  }
  // The name must be in the sheet, since the lookup result is used unchecked. The cast comes
  // before the division so that the fraction of a second survives.
  double CueSeconds(std::string_view name) const {
    return static_cast<double>(_audio.Sheet().FindByName(name)->LengthFrames()) / AudioSystem::kSampleRate;
  }

  AudioSystem _audio;
  std::vector<std::string> _cues;
  std::vector<std::string> _music;
};

TEST_F(CuePlayerTest, StatusMovesFromPrepThroughPlayingToPlayEndWithoutDevice) {
  CuePlayer se(_audio);
  EXPECT_FALSE(_audio.HasOutput());
  EXPECT_EQ(se.GetStatus(), Status::Stop);
  se.Play(test::ShippedCue::kClean);
  EXPECT_EQ(se.CueName(), "se_Clean");
  EXPECT_EQ(se.GetStatus(), Status::Prep);
  Frames(1);
  EXPECT_EQ(se.GetStatus(), Status::Playing);
  // Rounded up to whole frames: a cue of 0.11 s is 6.6 frames, so 7. With the frame already
  // advanced, frames - 2 more make 6, just short of the end; the next two make 8, just past it.
  const int frames = static_cast<int>(std::ceil(CueSeconds("se_Clean") / kFrame));
  Frames(frames - 2);
  EXPECT_EQ(se.GetStatus(), Status::Playing);
  Frames(2);
  EXPECT_EQ(se.GetStatus(), Status::PlayEnd);
  // A cue that ran out stays at PlayEnd; it takes an explicit Stop to bring the player back to
  // Stop.
  se.Stop();
  EXPECT_EQ(se.GetStatus(), Status::Stop);
  EXPECT_EQ(_cues, std::vector<std::string>{"43 se_Clean"});
}

TEST_F(CuePlayerTest, UnknownCueIsAnErrorAndPlaysNothing) {
  // The failed lookups below are expected, so their messages are kept off the test output.
  Log::SetStderrEnabled(false);
  CuePlayer byNumber(_audio), byName(_audio);
  byNumber.Play(2);
  byName.Play("msc_Level9");
  Log::SetStderrEnabled(true);
  EXPECT_EQ(byNumber.GetStatus(), Status::Error);
  EXPECT_EQ(byName.GetStatus(), Status::Error);
  // The player keeps the name it was asked for even though nothing plays. The music rule relies on
  // this to recognise a repeated request for a missing cue.
  EXPECT_EQ(byName.CueName(), "msc_Level9");
  Frames(2);
  EXPECT_EQ(byName.GetStatus(), Status::Error);
  EXPECT_EQ(_audio.GetMixer().ActiveVoiceCount(), 0);
  EXPECT_TRUE(_cues.empty());
  // Error is not final: the same player accepts a known cue afterwards.
  byName.Play("se_bell");
  EXPECT_EQ(byName.GetStatus(), Status::Prep);
}

TEST_F(CuePlayerTest, EffectsOverlapWhileMusicReplaces) {
  CuePlayer se(_audio);
  CuePlayer music(_audio, CuePlayer::Role::Music);
  se.Play(test::ShippedCue::kExplosion);
  se.Play(test::ShippedCue::kExplosion);
  music.Play("msc_Main");
  music.Play(test::ShippedCue::kStageClearAll);
  Frames(1);
  // Two overlapping explosions and one music voice. Were msc_Main not replaced by the second music
  // request, there would be four.
  EXPECT_EQ(_audio.GetMixer().ActiveVoiceCount(), 3);
  EXPECT_EQ(music.CueName(), "msc_StageClearAll");
  // Both starts are reported, although the first was replaced before a single frame passed.
  EXPECT_EQ(_music, (std::vector<std::string>{"msc_Main", "msc_StageClearAll"}));
}

// The music rule, from each state the player can be in when asked for a name.
struct MusicRuleCase {
  const char* label;
  const char* playing;  // what the player was last given ("" = nothing yet)
  bool stopped;         // stopped after that
  const char* asked;
  bool starts;          // a new start is reported
  Status after;
};

// GoogleTest finds this by argument lookup and prints the label in failure messages instead of the
// bytes of the struct.
void PrintTo(const MusicRuleCase& c, std::ostream* os) { *os << c.label; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base next to the one from CuePlayerTest.
class MusicRule : public CuePlayerTest, public testing::WithParamInterface<MusicRuleCase> {};

TEST_P(MusicRule, StartsOnlyWhenTheNameChangesOrThePlayerStopped) {
  const MusicRuleCase& c = GetParam();
  CuePlayer music(_audio, CuePlayer::Role::Music);
  // One case asks for a cue that does not exist, which is expected to end in Error.
  Log::SetStderrEnabled(false);
  if (*c.playing) SoundControl::PlayBGMIfNotPlay(music, c.playing);
  // 240 frames are 4 s, and CueSheetTest holds every jingle to 3.5 s at most.
  Frames(240);  // long enough for a jingle to end
  if (c.stopped) music.Stop();
  // Forgets the report of the first start, so that what is recorded from here on belongs to the
  // second request alone.
  _music.clear();
  SoundControl::PlayBGMIfNotPlay(music, c.asked);
  Log::SetStderrEnabled(true);
  EXPECT_EQ(!_music.empty(), c.starts);
  EXPECT_EQ(music.CueName(), c.asked);
  // Checked before another frame passes: a fresh start is still in Prep, while a request that was
  // ignored shows the state the player already had.
  EXPECT_EQ(music.GetStatus(), c.after);
  Frames(1);
  // One voice for music that plays, none after a finished jingle or an error. Two would mean the
  // replaced music was still sounding.
  EXPECT_LE(_audio.GetMixer().ActiveVoiceCount(), 1);
}

// The rule compares names and does not ask whether anything is heard: a finished jingle and a
// failed cue both stay as they are when asked for again. Only Stop lets the same name start anew.
INSTANTIATE_TEST_SUITE_P(
    Cases, MusicRule,
    testing::Values(MusicRuleCase{"first_start", "", false, "msc_Main", true, Status::Prep},
                    MusicRuleCase{"same_name_keeps_playing", "msc_Main", false, "msc_Main", false, Status::Playing},
                    MusicRuleCase{"stopped_restarts", "msc_Level1", true, "msc_Level1", true, Status::Prep},
                    MusicRuleCase{"new_name_replaces", "msc_Main", false, "msc_StageSelect", true, Status::Prep},
                    MusicRuleCase{"finished_jingle_stays", "jgl_RankIn", false, "jgl_RankIn", false, Status::PlayEnd},
                    MusicRuleCase{"error_stays", "msc_Level4", false, "msc_Level4", false, Status::Error}),
    [](const testing::TestParamInfo<MusicRuleCase>& info) { return std::string(info.param.label); });

TEST_F(CuePlayerTest, PausingTheMusicPlayerLeavesEffectsPlaying) {
  CuePlayer music(_audio, CuePlayer::Role::Music);
  CuePlayer se(_audio);
  SoundControl::PlayBGMIfNotPlay(music, "msc_Level1");
  Frames(1);
  music.Pause(true);
  se.Play(test::ShippedCue::kAlart);
  const int frames = static_cast<int>(std::ceil(CueSeconds("se_Alart") / kFrame)) + 1;
  Frames(1);
  EXPECT_EQ(se.GetStatus(), Status::Playing);
  Frames(frames);
  EXPECT_EQ(se.GetStatus(), Status::PlayEnd);
  EXPECT_TRUE(music.IsPaused());
  // Pausing is kept apart from the status, so paused music still counts as Playing.
  EXPECT_EQ(music.GetStatus(), Status::Playing);
  // While paused the music makes no sound.
  std::vector<float> out(2 * 512);
  // The effect has ended by now, so any sound in this block could come only from the music.
  _audio.GetMixer().Mix(out.data(), 512);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return s == 0.0f; }));
  music.Resume();
  _audio.GetMixer().Mix(out.data(), 512);
  EXPECT_TRUE(std::any_of(out.begin(), out.end(), [](float s) { return s != 0.0f; }));
}

TEST_F(CuePlayerTest, VolumeOperationsSetDecibelsAndCategories) {
  struct Case {
    float value, decibel;
  };
  // The scale is linear in decibels, 80 * value - 80, with the value first held to 0..1: 0.5 gives
  // -40, while -0.5 gives -80 like 0.
  for (const Case c : {Case{0.0f, -80.0f}, Case{0.5f, -40.0f}, Case{1.0f, 0.0f}, Case{-0.5f, -80.0f}, Case{1.5f, 0.0f}}) {
    EXPECT_FLOAT_EQ(SoundControl::VolumeToDecibel(c.value), c.decibel) << c.value;
  }
  // This overload sets the mixer parameter in decibels (0.25 gives -60) and the category of the
  // same name to the plain value. The "SE" category is a separate one and stays at 1.
  SoundControl::SetVolume(_audio, _audio.EngineMixer(), AudioMixer::kSEVolume, 0.25f);
  float db = 1.0f;
  ASSERT_TRUE(_audio.EngineMixer().GetFloat("SEVol", db));
  EXPECT_FLOAT_EQ(db, -60.0f);
  EXPECT_FLOAT_EQ(_audio.CategoryVolume("SEVol"), 0.25f);
  EXPECT_FLOAT_EQ(_audio.CategoryVolume("SE"), 1.0f);
  SoundControl::SetVolume(_audio, "SE", 0.0f);
  EXPECT_FLOAT_EQ(_audio.CategoryVolume("SE"), 0.0f);

  // A silent category mutes its cues in the mix but not the other category's.
  CuePlayer se(_audio);
  se.Play(test::ShippedCue::kExplosion);
  std::vector<float> out(2 * 2048);
  _audio.GetMixer().Mix(out.data(), 2048);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return s == 0.0f; }));
  CuePlayer music(_audio, CuePlayer::Role::Music);
  music.Play("msc_Level2");
  _audio.GetMixer().Mix(out.data(), 2048);
  EXPECT_TRUE(std::any_of(out.begin(), out.end(), [](float s) { return s != 0.0f; }));
}

// The engine source follows the engine mixer's decibel parameter, not the middleware category.
TEST_F(CuePlayerTest, EngineSourceLoopsItsClipUnderItsMixerParameter) {
  AudioSource source(_audio);
  // Jingles are not marked as looping in the sheet, so the looping seen below comes from the
  // source and not from the cue.
  const Cue& clip = *_audio.Sheet().FindByName("jgl_RankIn");
  SoundControl::PlayBGMIfNotPlay(source, clip);
  EXPECT_TRUE(source.IsPlaying());
  std::vector<float> out(2 * 4800);
  // Each call pulls 4800 frames out of the mixer, so asking also moves the playback on.
  auto silent = [&] {
    _audio.GetMixer().Mix(out.data(), 4800);
    return std::all_of(out.begin(), out.end(), [](float v) { return v == 0.0f; });
  };
  SoundControl::SetVolume(_audio, "BGM", 0.0f);
  EXPECT_FALSE(silent());
  SoundControl::SetVolume(_audio, _audio.EngineMixer(), AudioMixer::kBGMVolume, 0.0f);
  silent();  // the gain ramps down over one block
  EXPECT_TRUE(silent());
  SoundControl::SetVolume(_audio, _audio.EngineMixer(), AudioMixer::kBGMVolume, 1.0f);
  Frames(60 * 4);  // longer than the clip: it loops
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_FALSE(silent());
  EXPECT_TRUE(_cues.empty());
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  SoundControl::PlayBGMIfNotPlay(source, clip);
  EXPECT_TRUE(source.IsPlaying());
}

TEST_F(CuePlayerTest, OneCueSoundsAtMostItsVoiceLimitAtOnce) {
  CuePlayer se(_audio);
  const Cue& clean = *_audio.Sheet().FindByNumber(test::ShippedCue::kClean);
  // With a limit of 2, five requests leave two voices. The limit belongs to the cue, so the other
  // cue still gets a voice of its own: three in all.
  for (int i = 0; i < clean.maxVoices + 3; ++i) se.Play(test::ShippedCue::kClean);
  se.Play(test::ShippedCue::kUiPush);
  EXPECT_EQ(_audio.GetMixer().ActiveVoiceCount(), clean.maxVoices + 1);
  EXPECT_EQ(se.GetStatus(), Status::Prep);
}

TEST_F(CuePlayerTest, ManyCuesAtOnceStayBelowFullScale) {
  // The vector moves its players as it grows, so this also relies on players being movable.
  std::vector<CuePlayer> players;
  for (int i = 0; i < 20; ++i) players.emplace_back(_audio);
  CuePlayer music(_audio, CuePlayer::Role::Music);
  music.Play("msc_Level3");
  // More effects than voices: the oldest effects give way, the music is never cut.
  for (int round = 0; round < 4; ++round) {
    // Uses the first 20 cues, so the sheet must hold at least that many. Four rounds make 80
    // requests.
    for (size_t i = 0; i < players.size(); ++i) players[i].Play(_audio.Sheet().Cues()[i].number);
  }
  EXPECT_EQ(_audio.GetMixer().ActiveVoiceCount(), Mixer::kMaxVoices);
  EXPECT_EQ(music.GetStatus(), Status::Prep);
  std::vector<float> out(2 * 4800);
  float peak = 0.0f;
  for (int block = 0; block < 10; ++block) {
    _audio.GetMixer().Mix(out.data(), 4800);
    for (float s : out) peak = std::max(peak, std::fabs(s));
  }
  // The small allowance is for float rounding at the limit; the lower bound below makes sure the
  // mix was loud enough to mean something.
  EXPECT_LE(peak, Mixer::kLimit + 1e-4f);
  EXPECT_GT(peak, 0.5f);
  EXPECT_EQ(music.GetStatus(), Status::Playing);
}

TEST_F(CuePlayerTest, PlayersAndSystemMayEndInEitherOrder) {
  auto early = std::make_unique<AudioSystem>();
  early->Init(CueSheet(test::GameSheet()), false);
  CuePlayer survivor(*early);
  survivor.Play(test::ShippedCue::kUiPush);
  {
    CuePlayer shortLived(*early);
    shortLived.Play(test::ShippedCue::kExplosion);
  }
  early->Advance(kFrame);
  // Destroying shortLived ended its explosion, which leaves only the voice of survivor.
  EXPECT_EQ(early->GetMixer().ActiveVoiceCount(), 1);
  // The playing voice goes along with the move, so the new object reports its status.
  CuePlayer moved = std::move(survivor);
  EXPECT_EQ(moved.GetStatus(), Status::Playing);
  // The system goes first here. The player left behind must report PlayEnd and still accept Stop.
  early.reset();
  EXPECT_EQ(moved.GetStatus(), Status::PlayEnd);
  moved.Stop();
}

TEST(AudioDevice, DummyDriverOpensAndMissingDeviceRunsSilent) {
  const char* saved = std::getenv("SDL_AUDIODRIVER");
  // Copied into a string because the setenv calls below may invalidate the pointer that getenv
  // returned.
  const std::string previous = saved ? saved : "";
  std::vector<std::string> lines;
  Log::SetListener([&](Log::Level, std::string_view text) { lines.emplace_back(text); });
  // Must be set before Init, which opens the device.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  {
    AudioSystem audio;
    audio.Init(CueSheet(test::GameSheet()), true);
    EXPECT_TRUE(audio.HasOutput());
    CuePlayer se(audio);
    se.Play(test::ShippedCue::kStart);
    audio.Advance(kFrame);
    EXPECT_EQ(se.GetStatus(), Status::Playing);
  }
  // Opening a working device logs nothing, so the one line expected at the end belongs to the
  // failed attempt.
  EXPECT_TRUE(lines.empty());
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  Log::SetStderrEnabled(false);
  {
    AudioSystem audio;
    audio.Init(CueSheet(test::GameSheet()), true);
    EXPECT_FALSE(audio.HasOutput());
    CuePlayer se(audio);
    se.Play(test::ShippedCue::kStart);
    audio.Advance(kFrame);
    // Without a device the frame clock still drives the cue, so game code that waits on a status
    // does not hang.
    EXPECT_EQ(se.GetStatus(), Status::Playing);
  }
  Log::SetStderrEnabled(true);
  // The listener refers to a local vector and has to be removed before the test returns.
  Log::SetListener({});
  // The environment belongs to the whole test program. It is restored before the ASSERT below,
  // which could leave the function early.
  if (saved) setenv("SDL_AUDIODRIVER", previous.c_str(), 1); else unsetenv("SDL_AUDIODRIVER");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("Audio: no output device", 0), 0u) << lines[0];
}

}  // namespace
}  // namespace rw
