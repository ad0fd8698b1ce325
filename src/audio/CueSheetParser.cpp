// TOML cue sheet reading. Every mistake stops the load with the file, the line and the reason.
#include "audio/CueSheetParser.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <sstream>

#include "audio/CueSheet.h"
#include "audio/SynthVoice.h"

namespace rw {
namespace {
// Turns TOML cue descriptions into a sheet's patches, cues and note events, and stops at the first
// mistake. Parse drives the work: it parses the files, reads the patches of them all, then the
// cues, and ends with checks on the whole sheet. Two members are shared on the way: _file must
// name the file being read, since messages quote it, and _patchNames must grow in step with the
// sheet's patches, so that one index serves both. Mistakes travel as this exception from any depth
// up to Parse, which turns them into the error text and a false result.
struct ParseFailure {
  std::string message;
};

constexpr double kRate = SynthVoice::kSampleRate;

std::string Quote(std::string_view s) { return "'" + std::string(s) + "'"; }

// Splits on white space and drops a lone "|", so bar lines take no time: "C4 . | E4" gives three
// tokens. A bar must stand apart, as "C4|E4" stays one token. The views point into text, which has
// to outlive them.
std::vector<std::string_view> SplitTokens(std::string_view text) {
  std::vector<std::string_view> tokens;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    const size_t begin = i;
    while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i > begin && text.substr(begin, i - begin) != "|") tokens.push_back(text.substr(begin, i - begin));
  }
  return tokens;
}

// The end of the token closes a part just as '+' does, so the last note needs no code of its own.
// "C4+E4" gives two parts; "C4+" gives "C4" and an empty part, which PitchToFrequency rejects.
std::vector<std::string_view> SplitChord(std::string_view token) {
  std::vector<std::string_view> parts;
  size_t begin = 0;
  for (size_t i = 0; i <= token.size(); ++i) {
    if (i == token.size() || token[i] == '+') {
      parts.push_back(token.substr(begin, i - begin));
      begin = i + 1;
    }
  }
  return parts;
}

// "A4" = 440 Hz; sharps with '#', flats with 'b'; octave -1..9.
std::optional<float> PitchToFrequency(std::string_view text, int transpose = 0) {
  if (text.size() < 2) return std::nullopt;
  // Counted up from C, because octave numbers change at C and not at A.
  static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  if (letter < 'A' || letter > 'G') return std::nullopt;
  int semitone = kSemitone[letter - 'A'];
  size_t i = 1;
  if (text[i] == '#') {
    ++semitone;
    ++i;
  } else if (text[i] == 'b' && text.size() > 2) {
    --semitone;
    ++i;
  }
  bool negative = false;
  if (i < text.size() && text[i] == '-') {
    negative = true;
    ++i;
  }
  // Exactly one digit must remain. The length test comes first, so "F#", which has run out of
  // characters here, is refused before text[i] is read.
  if (i + 1 != text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
  const int octave = (text[i] - '0') * (negative ? -1 : 1);
  // "A4" gives 12 * 5 + 9 = 69, the 440 Hz reference; "C4" gives 60. The octave belongs to the
  // letter, so "Cb4" is 59, the same pitch as "B3".
  const int midi = 12 * (octave + 1) + semitone + transpose;
  return static_cast<float>(440.0 * std::exp2((midi - 69) / 12.0));
}

// Rounds to the nearest frame instead of cutting off, so a time that lands a hair below a whole
// frame through floating point error does not lose that frame.
int64_t SecondsToFrames(double seconds) { return static_cast<int64_t>(std::llround(seconds * kRate)); }
}  // namespace

// The line comes from the node but the file from _file, so _file has to be the file that the node
// was read from.
void CueSheetParser::Fail(const toml::node& where, const std::string& reason) const {
  std::ostringstream out;
  out << _file << ":" << where.source().begin.line << ": " << reason;
  throw ParseFailure{out.str()};
}

// For mistakes that belong to no single node, such as a cue that is absent.
void CueSheetParser::FailAtFile(const std::string& reason) const { throw ParseFailure{_file + ": " + reason}; }

namespace {
// Has to match the keys that ApplyPatchFields reads: a field handled there but not listed here is
// refused as unknown, and one listed here but not handled there is accepted without effect.
constexpr std::string_view kPatchKeys[] = {
    "wave", "duty", "detune", "attack", "decay", "sustain", "release", "volume", "pan", "sweep", "sweep_time",
    "vibrato_rate", "vibrato_depth", "vibrato_delay", "filter", "cutoff", "cutoff_end", "cutoff_time",
    "resonance", "noise_rate", "pitch"};

}  // namespace

// Unknown keys are mistakes (a misspelt field would otherwise be ignored silently). Tables that
// also take patch fields pass withPatchKeys.
void CueSheetParser::CheckKeys(const toml::table& table, std::initializer_list<std::string_view> allowed,
                               bool withPatchKeys) const {
  for (auto&& [key, value] : table) {
    const bool known = std::find(allowed.begin(), allowed.end(), key.str()) != allowed.end() ||
                       (withPatchKeys && std::find(std::begin(kPatchKeys), std::end(kPatchKeys), key.str()) != std::end(kPatchKeys));
    if (!known) Fail(value, "unknown key " + Quote(key.str()));
  }
}

// On false, error is set and the sheet keeps whatever was read before the mistake, so the caller
// must not use it.
bool CueSheetParser::Parse(const std::vector<std::string>& files, std::span<const RequiredCue> required,
                           std::string& error) {
  try {
    std::vector<toml::table> roots;
    roots.reserve(files.size());
    for (const auto& file : files) {
      _file = file;
      try {
        roots.push_back(toml::parse_file(file));
      } catch (const toml::parse_error& e) {
        std::ostringstream out;
        out << file << ":" << e.source().begin.line << ": " << e.description();
        // Thrown from inside the inner handler, this leaves for the outer one below, so syntax
        // errors and content errors end up in error the same way.
        throw ParseFailure{out.str()};
      }
      CheckKeys(roots.back(), {"patch", "cue"});
    }
    // Patches first, so any file may use a patch another file defines.
    for (size_t i = 0; i < files.size(); ++i) {
      _file = files[i];
      ReadPatches(roots[i]);
    }
    for (size_t i = 0; i < files.size(); ++i) {
      _file = files[i];
      ReadCues(roots[i]);
    }
    // The checks from here on concern the whole sheet, so the first file stands for it in their
    // messages. With no files at all the next check fails, and the message needs some name to
    // begin with.
    _file = files.empty() ? std::string("cue sheet") : files.front();
    if (_sheet._cues.empty()) FailAtFile("the cue sheet has no cues");
    // Needs the full list of cues, and has to run before CheckRequired looks them up by number.
    _sheet.Index();
    CheckRequired(required);
  } catch (const ParseFailure& failure) {
    error = failure.message;
    return false;
  }
  return true;
}

// Overwrites just the fields present in the table. The caller fills patch and pitch first, with
// defaults or a copy of a base patch, and whatever the table leaves out is inherited from there.
void CueSheetParser::ApplyPatchFields(SynthPatch& patch, float& pitch, const toml::table& table, bool allowNoteFields) {
  // An absent key leaves the field as it was; a present one must be a number in range. The range
  // is tested on the double, before the value is narrowed to float.
  auto number = [&](std::string_view key, float& field, float lo, float hi) {
    const toml::node* node = table.get(key);
    if (!node) return;
    const auto value = node->value<double>();
    if (!value) Fail(*node, Quote(key) + " must be a number");
    if (*value < lo || *value > hi) {
      std::ostringstream out;
      out << Quote(key) << " is " << *value << ", outside " << lo << " .. " << hi;
      Fail(*node, out.str());
    }
    field = static_cast<float>(*value);
  };
  if (const toml::node* node = table.get("wave")) {
    const auto name = node->value<std::string>();
    static constexpr std::pair<std::string_view, SynthPatch::Wave> kWaves[] = {
        {"sine", SynthPatch::Wave::Sine}, {"square", SynthPatch::Wave::Square}, {"triangle", SynthPatch::Wave::Triangle},
        {"saw", SynthPatch::Wave::Saw}, {"noise", SynthPatch::Wave::Noise}};
    // A value that is not a string leaves name empty, matches nothing and so gets the same message
    // as an unknown wave.
    const auto it = std::find_if(std::begin(kWaves), std::end(kWaves), [&](const auto& w) { return name && w.first == *name; });
    if (it == std::end(kWaves)) Fail(*node, "unknown wave (sine, square, triangle, saw, noise)");
    patch.wave = it->second;
  }
  if (const toml::node* node = table.get("filter")) {
    const auto name = node->value<std::string>();
    static constexpr std::pair<std::string_view, SynthPatch::Filter> kFilters[] = {
        {"none", SynthPatch::Filter::None}, {"lowpass", SynthPatch::Filter::LowPass},
        {"highpass", SynthPatch::Filter::HighPass}, {"bandpass", SynthPatch::Filter::BandPass}};
    const auto it = std::find_if(std::begin(kFilters), std::end(kFilters), [&](const auto& f) { return name && f.first == *name; });
    if (it == std::end(kFilters)) Fail(*node, "unknown filter (none, lowpass, highpass, bandpass)");
    patch.filter = it->second;
  }
  // Skipped for layers: ReadLayer reads 'pitch' itself, because there a 'freq' may override it.
  if (const toml::node* node = table.get("pitch"); node && !allowNoteFields) {
    const auto text = node->value<std::string>();
    const auto freq = text ? PitchToFrequency(*text) : std::nullopt;
    if (!freq) Fail(*node, "pitch must be a note name such as \"C4\" or \"F#5\"");
    pitch = *freq;
  }
  number("duty", patch.duty, 0.05f, 0.95f);
  number("detune", patch.detune, -2400.0f, 2400.0f);
  number("attack", patch.attack, 0.0f, 10.0f);
  number("decay", patch.decay, 0.0f, 10.0f);
  number("sustain", patch.sustain, 0.0f, 1.0f);
  number("release", patch.release, 0.0f, 10.0f);
  number("volume", patch.volume, 0.0f, 4.0f);
  number("pan", patch.pan, -1.0f, 1.0f);
  number("sweep", patch.sweep, -96.0f, 96.0f);
  number("sweep_time", patch.sweepTime, 0.0f, 10.0f);
  number("vibrato_rate", patch.vibratoRate, 0.0f, 40.0f);
  number("vibrato_depth", patch.vibratoDepth, 0.0f, 12.0f);
  number("vibrato_delay", patch.vibratoDelay, 0.0f, 10.0f);
  number("cutoff", patch.cutoff, 20.0f, 22000.0f);
  number("cutoff_end", patch.cutoffEnd, 20.0f, 22000.0f);
  number("cutoff_time", patch.cutoffTime, 0.0f, 10.0f);
  number("resonance", patch.resonance, 0.1f, 20.0f);
  number("noise_rate", patch.noiseRate, 0.0f, 48000.0f);
}

void CueSheetParser::ReadPatches(const toml::table& root) {
  const toml::node* node = root.get("patch");
  if (!node) return;
  const toml::table* patches = node->as_table();
  if (!patches) Fail(*node, "'patch' must be a table of named patches");
  // toml++ walks a table in key order, not in the order of the lines. A patch can therefore build
  // on a base from an earlier file, or on one from the same file whose name sorts before its own.
  for (auto&& [key, value] : *patches) {
    const toml::table* table = value.as_table();
    if (!table) Fail(value, "patch " + Quote(key.str()) + " must be a table");
    CheckKeys(*table, {"base"}, true);
    // TOML itself refuses a repeated key within one file, so this catches the same name used in
    // two files.
    for (const auto& named : _patchNames) {
      if (named.name == key.str()) Fail(value, "patch " + Quote(key.str()) + " is defined twice");
    }
    SynthPatch patch;
    float pitch = 440.0f;
    if (const toml::node* base = table->get("base")) {
      const int index = PatchIndex(base->value<std::string>().value_or(""), *base);
      // Copied by value, so the new patch can change its fields without touching the base. The
      // pitch is inherited along with it.
      patch = _sheet._patches[static_cast<size_t>(index)];
      pitch = _patchNames[static_cast<size_t>(index)].pitch;
    }
    ApplyPatchFields(patch, pitch, *table, false);
    // These two appends belong together; with one missing, later indices from PatchIndex would
    // pick the wrong patch.
    _sheet._patches.push_back(patch);
    _patchNames.push_back({std::string(key.str()), pitch});
  }
}

// The result indexes both _patchNames and the sheet's patches. It is never negative, since an
// unknown name throws, so callers use it unchecked.
int CueSheetParser::PatchIndex(const std::string& name, const toml::node& where) const {
  for (size_t i = 0; i < _patchNames.size(); ++i) {
    if (_patchNames[i].name == name) return static_cast<int>(i);
  }
  Fail(where, "unknown patch " + Quote(name) + " (patches must be defined before use)");
}

void CueSheetParser::ReadCues(const toml::table& root) {
  const toml::node* node = root.get("cue");
  if (!node) return;
  const toml::array* cues = node->as_array();
  if (!cues) Fail(*node, "'cue' must be an array of tables ([[cue]])");
  for (const toml::node& entry : *cues) {
    const toml::table* table = entry.as_table();
    if (!table) Fail(entry, "each cue must be a table");
    ReadCue(*table);
  }
}

// Builds the cue in a local and adds it to the sheet as the last step, so the duplicate check
// compares it with finished cues and never with itself.
void CueSheetParser::ReadCue(const toml::table& table) {
  CheckKeys(table, {"name", "number", "category", "gain", "peak", "max_voices", "echo", "loop", "layer", "tempo", "steps_per_beat",
                    "order", "track", "section"});
  Cue cue;
  const auto name = table["name"].value<std::string>();
  if (!name || name->empty()) Fail(table, "a cue needs a 'name'");
  cue.name = *name;
  const auto number = table["number"].value<int64_t>();
  // The sheet looks cues up through a table indexed by number, so a negative number cannot be used
  // and the upper bound limits the size of that table.
  if (!number || *number < 0 || *number > 9999) Fail(table, "cue " + Quote(cue.name) + " needs a 'number' from 0 to 9999");
  cue.number = static_cast<int>(*number);
  for (const auto& other : _sheet._cues) {
    if (other.name == cue.name) Fail(table, "cue name " + Quote(cue.name) + " is used twice");
    if (other.number == cue.number) Fail(table, "cue number " + std::to_string(cue.number) + " is used twice");
  }
  const auto category = table["category"].value<std::string>();
  // A missing category becomes -1, so the one test below covers it together with a negative lookup
  // result.
  cue.category = category ? _sheet.CategoryIndex(*category) : -1;
  if (cue.category < 0) Fail(table, "cue " + Quote(cue.name) + " needs a 'category' of \"SE\" or \"BGM\"");
  cue.gain = static_cast<float>(table["gain"].value<double>().value_or(1.0));
  cue.peakDb = static_cast<float>(table["peak"].value<double>().value_or(-3.0));
  // The default of 1 lies within the range, so this can fail only when the key is present, and
  // get() then has a node to point at. The same holds for 'peak' with its default of -3.
  if (cue.gain < 0.0f || cue.gain > 4.0f) Fail(*table.get("gain"), "'gain' must be from 0 to 4");
  if (cue.peakDb < -40.0f || cue.peakDb > -0.5f) Fail(*table.get("peak"), "'peak' must be from -40 to -0.5 dBFS");
  cue.loop = table["loop"].value<bool>().value_or(false);
  const int64_t maxVoices = table["max_voices"].value<int64_t>().value_or(cue.maxVoices);
  if (maxVoices < 1 || maxVoices > 16) Fail(*table.get("max_voices"), "'max_voices' must be from 1 to 16");
  cue.maxVoices = static_cast<int>(maxVoices);

  if (const toml::node* layers = table.get("layer")) {
    const toml::array* array = layers->as_array();
    if (!array) Fail(*layers, "'layer' must be an array of tables ([[cue.layer]])");
    for (const toml::node& layer : *array) {
      if (!layer.as_table()) Fail(layer, "each layer must be a table");
      ReadLayer(cue, *layer.as_table());
    }
  }
  // Called for layer cues too, since it also reads the echo. A cue may have layers and tracks at
  // once; their events go into the same list.
  ReadSequence(cue, table);
  if (cue.events.empty()) Fail(table, "cue " + Quote(cue.name) + " has no notes");
  // Only ReadSequence sets loopFrames, and only from tracks, so a cue made of layers alone has no
  // loop length.
  if (cue.loop && cue.loopFrames <= 0) Fail(table, "looping cue " + Quote(cue.name) + " needs tracks and sections");
  // Events arrive layer by layer and track by track, not in time order. Sorting has to wait until
  // ReadSequence is done, because that refers to events by their index. The stable sort keeps
  // notes with the same start in the order they were read.
  std::stable_sort(cue.events.begin(), cue.events.end(),
                   [](const NoteEvent& a, const NoteEvent& b) { return a.start < b.start; });
  _sheet._cues.push_back(std::move(cue));
}

// Makes a private patch for the layer, from the named one plus the layer's own fields, and adds
// one event for each note, or a single event when there are no 'notes'. The pitch of that single
// event is taken from 'freq' first, then 'pitch', then the named patch, and else is 440 Hz.
void CueSheetParser::ReadLayer(Cue& cue, const toml::table& layer) {
  CheckKeys(layer, {"patch", "freq", "start", "length", "velocity", "notes", "step"}, true);
  SynthPatch patch;
  float pitch = 440.0f;
  if (const toml::node* base = layer.get("patch")) {
    const int index = PatchIndex(base->value<std::string>().value_or(""), *base);
    patch = _sheet._patches[static_cast<size_t>(index)];
    pitch = _patchNames[static_cast<size_t>(index)].pitch;
  }
  ApplyPatchFields(patch, pitch, layer, true);
  if (const toml::node* node = layer.get("pitch")) {
    const auto freq = PitchToFrequency(node->value<std::string>().value_or(""));
    if (!freq) Fail(*node, "pitch must be a note name such as \"C4\" or \"F#5\"");
    pitch = *freq;
  }
  if (const toml::node* node = layer.get("freq")) {
    const auto freq = node->value<double>();
    if (!freq || *freq < 10.0 || *freq > 20000.0) Fail(*node, "'freq' must be from 10 to 20000 Hz");
    pitch = static_cast<float>(*freq);
  }
  const double start = layer["start"].value<double>().value_or(0.0);
  // Unless told, a note is held through its attack and decay, so struck sounds ring out.
  const double length = layer["length"].value<double>().value_or(std::max(0.02, static_cast<double>(patch.attack + patch.decay)));
  // By default each note starts where the one before it ends. A step shorter than the length makes
  // them overlap.
  const double step = layer["step"].value<double>().value_or(length);
  const float velocity = static_cast<float>(layer["velocity"].value<double>().value_or(1.0));
  if (start < 0.0 || start > 10.0) Fail(*layer.get("start"), "'start' must be from 0 to 10 seconds");
  if (length <= 0.0 || length > 10.0) Fail(*layer.get("length"), "'length' must be above 0 and at most 10 seconds");
  if (step < 0.0 || step > 10.0) Fail(*layer.get("step"), "'step' must be from 0 (a chord) to 10 seconds");

  // Taken before the append, so it is the index the new patch is about to get.
  const auto patchIndex = static_cast<uint16_t>(_sheet._patches.size());
  _sheet._patches.push_back(patch);
  // A label to keep the two lists parallel. The layers of one cue share it, and events refer to
  // the patch by index instead.
  _patchNames.push_back({cue.name + "#layer", pitch});

  auto add = [&](double at, float frequency) {
    // A very short length could round to 0 frames, so at least one is kept.
    cue.events.push_back({SecondsToFrames(at), std::max<int64_t>(1, SecondsToFrames(length)), frequency, velocity, 0.0f, patchIndex});
  };
  if (const toml::node* node = layer.get("notes")) {
    const auto text = node->value<std::string>();
    if (!text) Fail(*node, "'notes' must be a string of note names");
    const auto tokens = SplitTokens(*text);
    for (size_t i = 0; i < tokens.size(); ++i) {
      // A rest adds no event but still counts in i, so it takes up a step: "C4 . E4" with a step
      // of 0.1 starts its notes at 0 and 0.2 seconds.
      if (tokens[i] == ".") continue;
      const auto freq = PitchToFrequency(tokens[i]);
      if (!freq) Fail(*node, "note " + std::to_string(i + 1) + " " + Quote(tokens[i]) + " is not a note name");
      add(start + step * static_cast<double>(i), *freq);
    }
  } else {
    add(start, pitch);
  }
}

// Reads tempo and echo, then the tracks, then walks the sections in 'order', which may name a
// section more than once. Each pattern token is one step; notes go in with a provisional gate that
// is set once it is known how long they are held.
void CueSheetParser::ReadSequence(Cue& cue, const toml::table& table) {
  struct Track {
    std::string name;
    // -1 marks a track with drums only; note names in its patterns are then refused.
    int patch = -1;
    float volume = 1.0f, pan = 0.0f, gate = 0.9f;
    int transpose = 0;
    std::vector<std::pair<std::string, int>> drums;
  };
  const toml::node* trackNode = table.get("track");
  const toml::node* tempoNode = table.get("tempo");
  double stepSeconds = 0.0;
  if (tempoNode) {
    const double tempo = tempoNode->value<double>().value_or(0.0);
    if (tempo < 30.0 || tempo > 300.0) Fail(*tempoNode, "'tempo' must be from 30 to 300 beats per minute");
    const int64_t perBeat = table["steps_per_beat"].value<int64_t>().value_or(4);
    if (perBeat < 1 || perBeat > 16) Fail(table, "'steps_per_beat' must be from 1 to 16");
    // 120 beats per minute with 4 steps to the beat gives 60 / 120 / 4 = 0.125 seconds a step.
    stepSeconds = 60.0 / tempo / static_cast<double>(perBeat);
  }

  // Read before the return for cues without tracks, as those may have an echo too, and after the
  // tempo, which 'steps' depends on.
  if (const toml::node* echoNode = table.get("echo")) {
    const toml::table* echo = echoNode->as_table();
    if (!echo) Fail(*echoNode, "'echo' must be a table { time, feedback, mix } or { steps, feedback, mix }");
    CheckKeys(*echo, {"time", "steps", "feedback", "mix"});
    double time = echo->get("time") ? (*echo)["time"].value<double>().value_or(-1.0) : 0.0;
    if (const toml::node* steps = echo->get("steps")) {
      if (stepSeconds <= 0.0) Fail(*steps, "echo 'steps' needs a 'tempo'");
      // Wins over 'time' when both are given. At 0.125 seconds a step, 3 steps give 0.375 seconds.
      // A value that is not a number turns negative and fails the range test below.
      time = steps->value<double>().value_or(-1.0) * stepSeconds;
    }
    if (time <= 0.0 || time > 1.0) Fail(*echoNode, "echo time must be above 0 and at most 1 second");
    cue.echo.time = static_cast<float>(time);
    cue.echo.feedback = static_cast<float>((*echo)["feedback"].value<double>().value_or(0.3));
    cue.echo.mix = static_cast<float>((*echo)["mix"].value<double>().value_or(0.3));
    if (cue.echo.feedback < 0.0f || cue.echo.feedback > 0.9f) Fail(*echoNode, "echo 'feedback' must be from 0 to 0.9");
    if (cue.echo.mix < 0.0f || cue.echo.mix > 1.0f) Fail(*echoNode, "echo 'mix' must be from 0 to 1");
  }

  if (!trackNode) {
    if (table.get("section") || table.get("order")) Fail(table, "sections and order need [[cue.track]] entries");
    return;
  }
  if (!tempoNode) Fail(*trackNode, "a cue with tracks needs a 'tempo'");
  const toml::array* trackArray = trackNode->as_array();
  if (!trackArray) Fail(*trackNode, "'track' must be an array of tables ([[cue.track]])");
  std::vector<Track> tracks;
  for (const toml::node& node : *trackArray) {
    const toml::table* t = node.as_table();
    if (!t) Fail(node, "each track must be a table");
    CheckKeys(*t, {"name", "patch", "volume", "pan", "gate", "transpose", "drums"});
    Track track;
    track.name = (*t)["name"].value<std::string>().value_or("");
    if (track.name.empty()) Fail(node, "a track needs a 'name'");
    for (const auto& other : tracks) {
      if (other.name == track.name) Fail(node, "track " + Quote(track.name) + " is defined twice");
    }
    if (const toml::node* patch = t->get("patch")) track.patch = PatchIndex(patch->value<std::string>().value_or(""), *patch);
    track.volume = static_cast<float>((*t)["volume"].value<double>().value_or(1.0));
    track.pan = static_cast<float>((*t)["pan"].value<double>().value_or(0.0));
    track.gate = static_cast<float>((*t)["gate"].value<double>().value_or(0.9));
    track.transpose = static_cast<int>((*t)["transpose"].value<int64_t>().value_or(0));
    if (track.gate <= 0.0f || track.gate > 1.0f) Fail(node, "track 'gate' must be above 0 and at most 1");
    if (const toml::node* drums = t->get("drums")) {
      const toml::table* map = drums->as_table();
      if (!map) Fail(*drums, "'drums' must map step letters to patch names");
      for (auto&& [key, value] : *map) {
        track.drums.emplace_back(std::string(key.str()), PatchIndex(value.value<std::string>().value_or(""), value));
      }
    }
    if (track.patch < 0 && track.drums.empty()) Fail(node, "track " + Quote(track.name) + " needs a 'patch' or 'drums'");
    tracks.push_back(std::move(track));
  }

  const toml::table* sections = table["section"].as_table();
  if (!sections) Fail(*trackNode, "a cue with tracks needs [cue.section.NAME] tables");
  const toml::array* order = table["order"].as_array();
  if (!order || order->empty()) Fail(table, "a cue with tracks needs an 'order' of section names");

  // Each track keeps its sounding notes across section boundaries, so a hold ('-') may tie over.
  struct Sounding {
    // An index and not a pointer, because cue.events may move its contents as it grows.
    size_t event;
    int64_t steps;
  };
  std::vector<std::vector<Sounding>> sounding(tracks.size());
  int64_t stepIndex = 0;
  // Ends the notes sounding on a track and gives them their final gate: held for 3 steps of 0.125
  // seconds at a gate of 0.9, a note gets 0.3375 seconds.
  auto close = [&](size_t trackIndex) {
    for (const auto& s : sounding[trackIndex]) {
      const double seconds = static_cast<double>(s.steps) * stepSeconds * tracks[trackIndex].gate;
      cue.events[s.event].gate = std::max<int64_t>(1, SecondsToFrames(seconds));
    }
    sounding[trackIndex].clear();
  };

  for (const toml::node& entry : *order) {
    const auto sectionName = entry.value<std::string>();
    const toml::table* section = sectionName ? (*sections)[*sectionName].as_table() : nullptr;
    if (!section) Fail(entry, "order names an unknown section " + Quote(sectionName.value_or("?")));
    // Checked apart from the loop below, which asks only for known track names and would pass over
    // a misspelt one.
    for (auto&& [key, value] : *section) {
      const std::string_view track = key.str();  // clang 14 cannot capture a structured binding
      if (std::none_of(tracks.begin(), tracks.end(), [&](const Track& t) { return t.name == track; }))
        Fail(value, "section " + Quote(*sectionName) + " names an unknown track " + Quote(track));
    }
    // -1 until a track with a pattern is met; that pattern sets the length the others must have.
    // Without equal lengths the next section would have no single start.
    int64_t sectionSteps = -1;
    for (size_t ti = 0; ti < tracks.size(); ++ti) {
      const Track& track = tracks[ti];
      const toml::node* patternNode = section->get(track.name);
      if (!patternNode) continue;
      const auto text = patternNode->value<std::string>();
      if (!text) Fail(*patternNode, "pattern of track " + Quote(track.name) + " must be a string");
      const auto tokens = SplitTokens(*text);
      if (sectionSteps < 0) {
        sectionSteps = static_cast<int64_t>(tokens.size());
      } else if (static_cast<int64_t>(tokens.size()) != sectionSteps) {
        Fail(*patternNode, "section " + Quote(*sectionName) + " track " + Quote(track.name) + " has " +
                               std::to_string(tokens.size()) + " steps, the other tracks " + std::to_string(sectionSteps));
      }
      for (size_t i = 0; i < tokens.size(); ++i) {
        const std::string_view token = tokens[i];
        if (token == "-") {
          // Lengthens the whole chord by a step. After a rest nothing is sounding, so the hold is
          // silent as well.
          for (auto& s : sounding[ti]) ++s.steps;
          continue;
        }
        // Both a rest and a new note end what was sounding, so this comes before the test for a
        // rest.
        close(ti);
        if (token == ".") continue;
        // Worked out from the step count since the start of the cue, not by adding up rounded
        // steps, so rounding errors do not build up over a long piece.
        const int64_t start = SecondsToFrames(static_cast<double>(stepIndex + static_cast<int64_t>(i)) * stepSeconds);
        for (std::string_view part : SplitChord(token)) {
          int patch = track.patch;
          std::optional<float> freq;
          // Drums are looked up first, so a drum key that is also a note name hides that note.
          // Drums play at their patch's own pitch, and 'transpose' does not apply to them.
          const auto drum = std::find_if(track.drums.begin(), track.drums.end(), [&](const auto& d) { return d.first == part; });
          if (drum != track.drums.end()) {
            patch = drum->second;
            freq = _patchNames[static_cast<size_t>(patch)].pitch;
          } else if (patch >= 0) {
            freq = PitchToFrequency(part, track.transpose);
          }
          if (!freq) {
            Fail(*patternNode, "section " + Quote(*sectionName) + " track " + Quote(track.name) + " step " +
                                   std::to_string(i + 1) + ": " + Quote(part) + " is neither a note nor a drum");
          }
          sounding[ti].push_back({cue.events.size(), 1});
          // The gate of 1 stands until close() replaces it. The cast is sound because a frequency
          // is found only when patch is an index of 0 or more.
          cue.events.push_back({start, 1, *freq, track.volume, track.pan, static_cast<uint16_t>(patch)});
        }
      }
    }
    // Catches both a section with no pattern for any track (-1) and one whose patterns are empty
    // (0).
    if (sectionSteps <= 0) Fail(*section, "section " + Quote(*sectionName) + " has no steps");
    stepIndex += sectionSteps;
  }
  // Notes still held at the end of the last section have met no later token to close them.
  for (size_t ti = 0; ti < tracks.size(); ++ti) close(ti);
  // Runs to the end of the last step, rests included, and not to the end of the last note: 64
  // steps of 0.125 seconds loop after 8 seconds.
  if (cue.loop) cue.loopFrames = SecondsToFrames(static_cast<double>(stepIndex) * stepSeconds);
}

// A number of 0 or more must lead to a cue that also bears the expected name, so renumbering a cue
// in the data is noticed at load.
void CueSheetParser::CheckRequired(std::span<const RequiredCue> required) const {
  for (const RequiredCue& entry : required) {
    if (entry.number < 0) {
      if (!_sheet.FindByName(entry.cueName)) FailAtFile("missing cue \"" + std::string(entry.cueName) + "\"");
      continue;
    }
    const Cue* cue = _sheet.FindByNumber(entry.number);
    if (!cue) {
      FailAtFile("missing cue " + std::to_string(entry.number) + " \"" + std::string(entry.cueName) + "\" (" +
                 std::string(entry.constant) + ")");
    }
    if (cue->name != entry.cueName) {
      FailAtFile("cue " + std::to_string(entry.number) + " must be named \"" + std::string(entry.cueName) + "\", not \"" +
                 cue->name + "\"");
    }
  }
}

}  // namespace rw
