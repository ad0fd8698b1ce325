// Offline rendering of cues, for listening and checking them (the --render-cue dev command).
#include "audio/CueExport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "audio/CueRenderer.h"
#include "audio/CueSheet.h"

namespace rw {

// Renders a cue to samples and writes them out as a WAV file. A one-shot cue is a copy of the PCM
// made at load, while a looping cue is synthesized afresh in blocks, for at least one pass, and is
// cut at the end of the last pass even if notes or echo still ring. The WAV path looks the cue up
// before it opens the file, so an unknown name leaves the disk untouched.
std::vector<float> CueExport::Render(const CueSheet& sheet, const Cue& cue, int loops) {
  if (!cue.IsStreamed()) return cue.pcm;
  std::vector<float> out(static_cast<size_t>(cue.loopFrames * std::max(loops, 1)) * 2);
  CueRenderer renderer;
  renderer.Start(cue, sheet.Patches());
  constexpr int kBlock = 1024;
  for (size_t done = 0; done < out.size() / 2;) {
    const int chunk = static_cast<int>(std::min<size_t>(kBlock, out.size() / 2 - done));
    renderer.Render(out.data() + 2 * done, chunk);
    done += static_cast<size_t>(chunk);
  }
  return out;
}

namespace {
// WAV fields are little-endian, so the low byte goes first whatever the host's order.
void Put16(std::ofstream& f, uint16_t v) { f.put(static_cast<char>(v & 0xff)).put(static_cast<char>(v >> 8)); }
void Put32(std::ofstream& f, uint32_t v) {
  Put16(f, static_cast<uint16_t>(v & 0xffff));
  Put16(f, static_cast<uint16_t>(v >> 16));
}
}  // namespace

bool CueExport::RenderCueToWav(const CueSheet& sheet, std::string_view cueName, const std::string& path,
                               std::string& error, int loops) {
  const Cue* cue = sheet.FindByName(cueName);
  if (!cue) {
    error = "no cue named \"" + std::string(cueName) + "\"";
    return false;
  }
  const std::vector<float> samples = Render(sheet, *cue, loops);
  std::ofstream f(path, std::ios::binary);
  if (!f) {
    error = "cannot write " + path;
    return false;
  }
  const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
  f.write("RIFF", 4);
  // Counts what follows this field: 4 bytes of "WAVE", 24 of format chunk and 8 of data header.
  // One second at 48 kHz has 192000 data bytes, giving 192036.
  Put32(f, 36 + dataBytes);
  f.write("WAVEfmt ", 8);
  Put32(f, 16);
  Put16(f, 1);  // PCM
  Put16(f, 2);
  Put32(f, SynthVoice::kSampleRate);
  Put32(f, SynthVoice::kSampleRate * 4);
  Put16(f, 4);
  Put16(f, 16);
  f.write("data", 4);
  Put32(f, dataBytes);
  for (float s : samples) {
    // Clamping first keeps loud samples from wrapping around: 1.5 becomes 32767.
    const auto v = static_cast<int16_t>(std::lrint(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    Put16(f, static_cast<uint16_t>(v));
  }
  if (!f) {
    error = "write failed for " + path;
    return false;
  }
  return true;
}

}  // namespace rw
