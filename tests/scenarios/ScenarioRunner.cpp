// Process plumbing for scenario tests, their script lines and screenshots.
#include "ScenarioRunner.h"

#include <cairo.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "support/TempFolder.h"

namespace rw::test {
namespace {

// Makes one shell word of any text, since every command here goes through popen's shell. Inside
// single quotes only the quote itself is special, so it closes the string, adds an escaped quote
// and reopens it: it's becomes 'it'\''s'. An empty string becomes '' and still counts as an
// argument.
std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// The folders TempDir made for the running test; removed when it ends, whatever its outcome.
class TempDirCleaner : public ::testing::EmptyTestEventListener {
 public:
  void OnTestEnd(const ::testing::TestInfo&) override { s_folders.clear(); }
  static inline std::vector<std::unique_ptr<TempFolder>> s_folders;
};

// Initialised before main runs, so the listener is in place before the first test. Append hands it
// to GoogleTest, which deletes it.
const bool kCleanerInstalled = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new TempDirCleaner);
  return true;
}();

// The environment variable wins over the folder compiled in, so the same tests can run binaries
// from elsewhere.
std::string BinDir() {
  const char* bin = std::getenv("RINGWASH_BIN");
  return bin ? bin : RINGWASH_TEST_BIN_DIR;
}

}  // namespace

std::vector<nlohmann::json> RunResult::Of(const std::string& type) const {
  std::vector<nlohmann::json> out;
  for (const auto& e : events)
    if (e.value("event", "") == type) out.push_back(e);
  return out;
}

namespace {
// Runs a shell command line and collects its stdout and exit code.
RunResult RunCommand(const std::string& cmd) {
  RunResult r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.stdoutText.append(buf, n);
  const int status = pclose(p);
  // -1 marks a command that did not exit normally, such as one ended by a signal.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  size_t start = 0;
  while (start < r.stdoutText.size()) {
    size_t end = r.stdoutText.find('\n', start);
    // A last line without a newline still counts; start then moves past the end and the loop
    // stops.
    if (end == std::string::npos) end = r.stdoutText.size();
    // With exceptions off, a line that is not JSON comes back discarded: it stays in stdoutText
    // but adds no event.
    auto parsed = nlohmann::json::parse(r.stdoutText.substr(start, end - start), nullptr, false);
    if (!parsed.is_discarded()) r.events.push_back(std::move(parsed));
    start = end + 1;
  }
  return r;
}
}  // namespace

RunResult RunGame(const std::vector<std::string>& args, const std::string& videoDriver) {
  std::string cmd = "SDL_VIDEODRIVER=" + Quote(videoDriver) + " SDL_AUDIODRIVER=dummy " + Quote(BinDir() + "/ringwash");
  for (const auto& a : args) cmd += " " + Quote(a);
  // stderr is dropped, so comparing the stdoutText of two runs compares stdout alone.
  return RunCommand(cmd + " 2>/dev/null");
}

RunResult RunServer(const std::vector<std::string>& args, const std::string& stdinPath) {
  // No video driver at all: the server's re-play must need none.
  std::string cmd = "SDL_VIDEODRIVER=no-such-driver " + Quote(BinDir() + "/ringwash-server");
  for (const auto& a : args) cmd += " " + Quote(a);
  if (!stdinPath.empty()) cmd += " <" + Quote(stdinPath);
  return RunCommand(cmd + " 2>/dev/null");
}

std::string TempDir(const std::string& tag) {
  // The list keeps the folder alive until OnTestEnd clears it, so the returned path must not be
  // used in a later test.
  return TempDirCleaner::s_folders.emplace_back(std::make_unique<TempFolder>(tag))->Path().string();
}

bool ReadScreenshot(const std::string& png, Screenshot& shot) {
  shot = {};
  // Cairo returns an error surface rather than null on failure, hence the status check, and the
  // destroy below runs either way.
  cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
  const bool read = cairo_surface_status(image) == CAIRO_STATUS_SUCCESS;
  if (read) {
    cairo_surface_flush(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    shot.width = cairo_image_surface_get_width(image);
    shot.height = cairo_image_surface_get_height(image);
    shot.rgb.reserve(static_cast<size_t>(shot.width) * shot.height * 3);
    for (int y = 0; y < shot.height; ++y)
      for (int x = 0; x < shot.width; ++x) {
        // Rows are stride bytes apart, which may be more than width * 4.
        const unsigned char* px = data + y * stride + x * 4;  // B, G, R, A in memory
        shot.rgb.insert(shot.rgb.end(), {px[2], px[1], px[0]});
      }
  }
  cairo_surface_destroy(image);
  return read;
}

// Samples every step-th pixel both ways from the top left: a 48 x 48 image with step 4 gives 12 x
// 12 = 144 visits. The step must be positive, or the loops never advance.
bool VisitPixels(const std::string& png, int step, const std::function<void(int r, int g, int b)>& visit) {
  Screenshot shot;
  if (!ReadScreenshot(png, shot)) return false;
  for (int y = 0; y < shot.height; y += step)
    for (int x = 0; x < shot.width; x += step) {
      const unsigned char* px = shot.At(x, y);
      visit(px[0], px[1], px[2]);
    }
  return true;
}

std::string WriteFile(const std::string& dir, const std::string& name, const std::string& text) {
  const std::string path = dir + "/" + name;
  // The temporary stream closes at the end of this statement, so the text is flushed before a game
  // run opens the file.
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

std::string TouchAt(int frame, const char* phase, float x, float y) {
  return "[[touch]]\nframe = " + std::to_string(frame) + "\nphase = \"" + phase + "\"\nx = " + std::to_string(x) +
         "\ny = " + std::to_string(y) + "\n";
}

// The release comes held frames after the press: frame 10 held 3 ends at 13.
std::string Touch(int frame, float x, float y, int held) {
  return TouchAt(frame, "began", x, y) + TouchAt(frame + held, "ended", x, y);
}

std::string Tap(int frame, const std::string& target) {
  return "[[tap]]\nframe = " + std::to_string(frame) + "\ntarget = \"" + target + "\"\n";
}

std::string Probe(int frame) { return "[[probe]]\nframe = " + std::to_string(frame) + "\n"; }

// The end is exclusive: from 0 to 10 by 5 probes frames 0 and 5.
std::string Probes(int from, int to, int step) {
  std::string s;
  for (int f = from; f < to; f += step) s += Probe(f);
  return s;
}

std::string Dumps(int from, int until, int every) {
  return "[[transforms]]\nframe = " + std::to_string(from) + "\nuntil = " + std::to_string(until) +
         "\nevery = " + std::to_string(every) + "\n";
}

// Alternates left and right every 12 frames; held below 12 keeps the touches apart. Only the left
// press is checked against `to`: Dither(0, 30, 6) presses at 0, 12, 24 and 36.
std::string Dither(int from, int to, int held) {
  std::string s;
  for (int f = from; f < to; f += 24) s += Touch(f, 0.25f, 0.6f, held) + Touch(f + 12, 0.75f, 0.6f, held);
  return s;
}

}  // namespace rw::test
