// Window and GL context headless, a failed context reported, SDL events turned into platform events,
// and an audio device probe that leaves the terminal to the game.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/AudioDevice.h"

#include "platform/Clock.h"
#include "platform/EventPump.h"
#include "platform/Window.h"

namespace rw::test {

using Type = PlatformEvent::Type;
using Key = PlatformEvent::Key;

// Only headless is set, so 1080 by 1920 has to come from the defaults of Window and its Config.
// The finger positions expected further down are worked out from the same size.
TEST(Window, HeadlessOpensDesignSizedDrawableWithAContext) {
  Window window;
  Window::Config config;
  config.headless = true;
  ASSERT_TRUE(window.Open(config)) << window.LastError();
  int w, h;
  window.DrawableSize(w, h);
  EXPECT_EQ(w, 1080);
  EXPECT_EQ(h, 1920);
  EXPECT_NE(window.GetApi(), Window::Api::None);
  window.ToggleFullscreen();  // headless windows ignore it
  EXPECT_FALSE(window.IsFullscreen());
}

TEST(Window, NoGlDriverFailsWithAMessageNotACrash) {
  SDL_QuitSubSystem(SDL_INIT_VIDEO);  // the driver is chosen when video starts
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);  // SDL's dummy driver has no GL
  Window window;
  Window::Config config;
  config.headless = true;
  EXPECT_FALSE(window.Open(config));
  EXPECT_FALSE(window.IsOpen());
  EXPECT_FALSE(window.LastError().empty());
  window.SwapBuffers();  // harmless on a closed window
  // Video is stopped once more so that the next Open starts it afresh and reads the variable set
  // below. Otherwise the windows opened by later tests in this process would still meet the dummy
  // driver.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

// Without a sound card ALSA prints lines of its own before SDL gives up; the game says it once itself.
// (With a card the device opens and nothing is printed either.)
TEST(AudioDevice, ProbingLeavesNoLinesOfTheSoundLibrary) {
  // SDL picks its audio driver when audio starts, so setting the variable after that would not
  // make this probe go through ALSA.
  if (SDL_WasInit(SDL_INIT_AUDIO) != 0) GTEST_SKIP() << "audio already started with another driver";
  const char* driver = SDL_getenv("SDL_AUDIODRIVER");
  const std::string savedDriver = driver ? driver : "";
  SDL_setenv("SDL_AUDIODRIVER", "alsa", 1);
  // mkstemp overwrites the six X's in place. The string must therefore be writable, and afterwards
  // it holds the real file name, used below to read and remove the file.
  std::string pattern = (std::filesystem::temp_directory_path() / "rw_stderr_XXXXXX").string();
  const int file = mkstemp(pattern.data());
  ASSERT_GE(file, 0);
  // Text buffered before the swap goes to the real stderr, not into the file that is searched.
  std::fflush(stderr);
  // The swap is made on descriptor 2 because the sound library writes from C code, which
  // redirecting a C++ stream would not catch. The duplicate keeps the terminal reachable for the
  // way back.
  const int savedStderr = dup(2);
  dup2(file, 2);
  {
    // The inner scope destroys the device while stderr still points at the file, so lines printed
    // during its destruction are caught too. What Open returns is ignored, as the test has to hold
    // with and without a sound card.
    AudioDevice device;
    device.Open();
    device.Close();
  }
  // Flushed before descriptor 2 is switched back, or buffered lines would reach the terminal and
  // be missed by the search.
  std::fflush(stderr);
  dup2(savedStderr, 2);
  close(savedStderr);
  close(file);
  std::ifstream in(pattern);
  const std::string printed((std::istreambuf_iterator<char>(in)), {});
  std::filesystem::remove(pattern);
  SDL_setenv("SDL_AUDIODRIVER", savedDriver.c_str(), 1);
  // Only ALSA's own prefix is looked for, so a line the game prints about missing sound does not
  // fail the test.
  EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << printed;
}

TEST(Clock, IsMonotonic) {
  double a = Clock::Now();
  double b = Clock::Now();
  // Equal readings are allowed, since two calls in a row can fall within one clock tick.
  EXPECT_GE(b, a);
}

// The pump takes the window's address, so _window is declared first and is destroyed last. The
// pump is built while the window is still closed; SetUp opens it before the test body runs.
class EventPumpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Window::Config config;
    config.headless = true;
    ASSERT_TRUE(_window.Open(config)) << _window.LastError();
    // Opening a window queues events of its own. They are dropped because the flood test counts
    // exactly what it pushed.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  Window _window;
  EventPump _pump{&_window};
};

// Events go straight to Translate without passing through SDL's queue. Finger positions arrive as
// fractions of the window and leave as pixels: 0.5 * 1080 = 540 and 0.25 * 1920 = 480.
TEST_F(EventPumpTest, TranslatesTheEventsTheGameUses) {
  auto finger = [](Uint32 type, float x, float y, SDL_FingerID id) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.fingerId = id;
    return e;
  };
  auto key = [](Uint32 type, SDL_Keycode sym, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
  };
  // SDL also makes mouse events out of touches and marks them with SDL_TOUCH_MOUSEID in which. The
  // finger event already reports that touch, so translating both would press twice.
  auto mouse = [](Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.x = x;
    e.button.y = y;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    return e;
  };
  auto window = [](Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
  };
  auto plain = [](Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
  };
  // When used is false, the remaining columns are filler and the loop does not compare them.
  struct Case {
    SDL_Event in;
    bool used;
    Type type;
    float x, y;
    Key key;
    bool alt;
  } cases[] = {
      {finger(SDL_FINGERDOWN, 0.5f, 0.25f, 3), true, Type::FingerDown, 540, 480, Key::None, false},
      {finger(SDL_FINGERMOTION, 1, 1, 3), true, Type::FingerMove, 1080, 1920, Key::None, false},
      {finger(SDL_FINGERUP, 0, 0, 3), true, Type::FingerUp, 0, 0, Key::None, false},
      {mouse(SDL_MOUSEBUTTONDOWN, 100, 200), true, Type::MouseDown, 100, 200, Key::None, false},
      {mouse(SDL_MOUSEBUTTONUP, 100, 200), true, Type::MouseUp, 100, 200, Key::None, false},
      {mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID), false, Type::Quit, 0, 0, Key::None, false},
      {key(SDL_KEYDOWN, SDLK_LEFT), true, Type::KeyDown, 0, 0, Key::Left, false},
      {key(SDL_KEYUP, SDLK_RIGHT), true, Type::KeyUp, 0, 0, Key::Right, false},
      {key(SDL_KEYDOWN, SDLK_ESCAPE), true, Type::KeyDown, 0, 0, Key::Escape, false},
      {key(SDL_KEYDOWN, SDLK_F11), true, Type::KeyDown, 0, 0, Key::F11, false},
      {key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT), true, Type::KeyDown, 0, 0, Key::Enter, true},
      {key(SDL_KEYDOWN, SDLK_a), false, Type::Quit, 0, 0, Key::None, false},
      {plain(SDL_QUIT), true, Type::Quit, 0, 0, Key::None, false},
      {plain(SDL_APP_WILLENTERBACKGROUND), true, Type::WillEnterBackground, 0, 0, Key::None, false},
      {plain(SDL_APP_DIDENTERFOREGROUND), true, Type::DidEnterForeground, 0, 0, Key::None, false},
      {window(SDL_WINDOWEVENT_FOCUS_LOST), true, Type::FocusLost, 0, 0, Key::None, false},
      {window(SDL_WINDOWEVENT_FOCUS_GAINED), true, Type::FocusGained, 0, 0, Key::None, false},
      {window(SDL_WINDOWEVENT_MINIMIZED), true, Type::Minimized, 0, 0, Key::None, false},
      {window(SDL_WINDOWEVENT_RESTORED), true, Type::Restored, 0, 0, Key::None, false},
      {window(SDL_WINDOWEVENT_MOVED), false, Type::Quit, 0, 0, Key::None, false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    // A new event for each case, so a value left by the previous one cannot make a check pass.
    PlatformEvent out;
    ASSERT_EQ(_pump.Translate(c.in, out), c.used) << "case " << i;
    if (!c.used) continue;
    EXPECT_EQ(out.type, c.type) << "case " << i;
    EXPECT_FLOAT_EQ(out.x, c.x) << "case " << i;
    EXPECT_FLOAT_EQ(out.y, c.y) << "case " << i;
    EXPECT_EQ(out.key, c.key) << "case " << i;
    EXPECT_EQ(out.alt, c.alt) << "case " << i;
  }
  PlatformEvent resized;
  // The helper leaves the event's own size fields at zero, so 1080 by 1920 can only come from the
  // window the pump was given.
  ASSERT_TRUE(_pump.Translate(window(SDL_WINDOWEVENT_SIZE_CHANGED), resized));
  EXPECT_EQ(resized.width, 1080);
  EXPECT_EQ(resized.height, 1920);
}

// Pump returns at most kCapacity events and leaves the rest queued in SDL: the first call gives
// kCapacity, the second the remaining 40. Inject appends to the current batch, making 41, and the
// next Pump starts an empty batch, so an injected event lasts for one frame.
TEST_F(EventPumpTest, AFloodWaitsForTheNextFrameInsteadOfGrowing) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_LEFT;
  const size_t total = EventPump::kCapacity + 40;
  // SDL_PushEvent returns 1 only when the event was queued. A filtered or refused one would spoil
  // the counts below.
  for (size_t i = 0; i < total; ++i) ASSERT_EQ(SDL_PushEvent(&e), 1);
  EXPECT_EQ(_pump.Pump().size(), EventPump::kCapacity);
  EXPECT_EQ(_pump.Pump().size(), 40u);
  PlatformEvent injected;
  injected.type = Type::FingerDown;
  _pump.Inject(injected);
  ASSERT_EQ(_pump.Events().size(), 41u);
  EXPECT_EQ(_pump.Events().back().type, Type::FingerDown);
  EXPECT_EQ(_pump.Pump().size(), 0u);
}

}  // namespace rw::test
