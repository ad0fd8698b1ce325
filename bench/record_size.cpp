// Bytes per minute of play of the run record, on the balance bots' challenge runs: each bot plays
// (bench_balance --job BOT -1 SEED --script-out), its script is played by `ringwash --headless
// --record` to the game over (a tap every two seconds after the script's end passes the wait on a
// wall death), and the record is measured and put through the format and back.
//
//   bench_record_size [--seeds N] [--max-seconds S] [--bots a,b]   (SDL_VIDEODRIVER=offscreen)
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "replay/RunRecord.h"

namespace {

// Wraps a string as one shell word. Inside single quotes the shell takes everything literally
// except the quote itself, so that one closes the word, adds an escaped quote and opens it again:
// it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// The last frame a script names.
long LastScriptFrame(const std::string& script) {
  // Takes the largest number rather than the last line's, so the entries need not be in order.
  // "frame = 240" gives 240 from its ninth character on; a script with no such line gives 0.
  std::istringstream in(script);
  std::string line;
  long last = 0;
  while (std::getline(in, line))
    if (line.rfind("frame = ", 0) == 0) last = std::max(last, std::stol(line.substr(8)));
  return last;
}

struct Measured {
  std::string bot;
  int seed = 0;
  uint32_t frames = 0;
  size_t inputs = 0, bytes = 0;
  bool roundTrip = false;
  // 3600 frames are a minute at 60 a second: 3000 bytes over 7200 frames make 1500. A run of no
  // frames gives 0 instead of a division by zero.
  double BytesPerMinute() const { return frames ? bytes / (frames / 3600.0) : 0; }
};

}  // namespace

int main(int argc, char** argv) {
  int seeds = 3;
  std::string maxSeconds = "300";
  std::vector<std::string> bots = {"idle", "holder", "reverser", "random", "player"};
  // Options come in pairs of name and value, hence the step of two.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string opt = argv[i];
    if (opt == "--seeds") seeds = std::max(1, std::atoi(argv[i + 1]));
    else if (opt == "--max-seconds") maxSeconds = argv[i + 1];
    else if (opt == "--bots") {
      // The given list replaces the default bots instead of adding to them.
      bots.clear();
      std::istringstream list(argv[i + 1]);
      for (std::string b; std::getline(list, b, ',');) bots.push_back(b);
    } else {
      std::fprintf(stderr, "usage: bench_record_size [--seeds N] [--max-seconds S] [--bots a,b]\n");
      return 2;
    }
  }
  // The two programs run below are looked for beside this one, so the working directory does not
  // matter.
  const std::filesystem::path bin = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  std::string pattern = (std::filesystem::temp_directory_path() / "ringwash-record-size-XXXXXX").string();
  // mkdtemp writes the name it made over the X's in place, so pattern holds the real directory
  // afterwards.
  if (!mkdtemp(pattern.data())) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::filesystem::path dir = pattern;
  std::vector<Measured> runs;
  for (const std::string& bot : bots)
    for (int seed = 1; seed <= seeds; ++seed) {
      const std::string script = (dir / "run.toml").string(), record = (dir / "run.rwr").string();
      // Every run uses the same two paths. Without this, a run that wrote no record could be
      // measured by the one before it.
      std::filesystem::remove(record);
      const std::string play = Quote((bin / "bench_balance").string()) + " --job " + Quote(bot) + " -1 " +
                               std::to_string(seed) + " --max-seconds " + Quote(maxSeconds) + " --script-out " +
                               Quote(script) + " >/dev/null 2>&1";
      if (std::system(play.c_str()) != 0) {
        std::fprintf(stderr, "%s seed %d: the bot's run failed\n", bot.c_str(), seed);
        continue;
      }
      std::ifstream in(script);
      std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      const long end = LastScriptFrame(text);
      // With end at 1000 the taps begin at frames 1120, 1240 and so on to 8080, 59 in all, each
      // lifted two frames later. The replay below is given 8200 frames, enough for the last of
      // them.
      for (long f = end + 120; f < end + 120 * 60; f += 120)
        text += "[[touch]]\nframe = " + std::to_string(f) + "\nphase = \"began\"\nx = 0.5\ny = 0.3\n\n[[touch]]\nframe = " +
                std::to_string(f + 2) + "\nphase = \"ended\"\nx = 0.5\ny = 0.3\n\n";
      // The temporary stream is closed at the end of this statement, so the whole script is on
      // disk before the game opens it.
      std::ofstream(script, std::ios::trunc) << text;
      // Mode and seed have to match those of the bot's run, or its touches would be played into a
      // different game.
      const std::string rec = Quote((bin / "ringwash").string()) +
                              " --headless --scene TestLevel --mode challenge --seed " + std::to_string(seed) +
                              " --frames " + std::to_string(end + 120 * 60) + " --script " + Quote(script) +
                              " --save-dir " + Quote((dir / "save").string()) +
                              " --server http://127.0.0.1:9 --record " + Quote(record) + " >/dev/null 2>&1";
      rw::RunRecord run;
      rw::RecordProblem problem;
      // The record is read only if the game exited with 0, so the message printed below can be
      // empty when the game itself failed.
      if (std::system(rec.c_str()) != 0 || !rw::ReadRunRecordFile(record, run, problem)) {
        std::fprintf(stderr, "%s seed %d: no record (%s)\n", bot.c_str(), seed, problem.message.c_str());
        continue;
      }
      Measured m{bot, seed, run.frames, run.inputs.size(), std::filesystem::file_size(record), false};
      rw::RunRecord back;
      const std::vector<uint8_t> bytes = rw::EncodeRunRecord(run, problem);
      // Three things must hold: encoding again gives as many bytes as the file has, those bytes
      // decode, and the result equals the run first read.
      m.roundTrip = bytes.size() == m.bytes && rw::DecodeRunRecord(bytes, back, problem) && back == run;
      runs.push_back(m);
    }
  // Only the figures in runs are needed from here on, so the scripts, records and saves can go.
  std::filesystem::remove_all(dir);

  std::printf("%-9s %4s %8s %7s %7s %9s %s\n", "bot", "seed", "frames", "inputs", "bytes", "bytes/min", "round-trip");
  double worst = 0;
  bool allRoundTrip = true;
  // Runs that failed were skipped above, so they are neither in the table nor in the totals.
  for (const Measured& m : runs) {
    std::printf("%-9s %4d %8u %7zu %7zu %9.0f %s\n", m.bot.c_str(), m.seed, m.frames, m.inputs, m.bytes,
                m.BytesPerMinute(), m.roundTrip ? "ok" : "DIFFERS");
    worst = std::max(worst, m.BytesPerMinute());
    allRoundTrip = allRoundTrip && m.roundTrip;
  }
  std::printf("runs %zu, most bytes per minute %.0f (aim: 2048), round trip %s\n", runs.size(), worst,
              allRoundTrip ? "ok for every run" : "FAILED");
  return 0;
}
