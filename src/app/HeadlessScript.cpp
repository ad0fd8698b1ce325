// Reading the TOML script of a headless run.
#include "app/HeadlessScript.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>
#include <toml++/toml.h>

namespace rw {
namespace {

// Turns a TOML script into the lists that the frame loop plays back. Load reads the file and
// passes its text to Parse, which checks one kind of entry after another and stops at the first
// bad one, leaving its source, line and reason in the error string. Sorting comes last, so the
// output is complete and in order only when the result is true. TextPieces stands apart: playback
// calls it to cut typed text to the size of an event.
std::string Where(const std::string& source, const toml::source_region& region) {
  return source + ":" + std::to_string(region.begin.line);
}

// The match is exact, including case: "escape" is refused.
bool IsScriptKey(const std::string& key) {
  return key == "F1" || key == "Escape" || key == "Left" || key == "Right";
}

}  // namespace

// The pieces are views into text, so the caller must keep it alive while using them. Empty text
// gives no pieces. maxBytes must be at least 1, or begin would never advance.
std::vector<std::string_view> HeadlessScript::TextPieces(std::string_view text, size_t maxBytes) {
  std::vector<std::string_view> pieces;
  for (size_t begin = 0; begin < text.size();) {
    const size_t limit = std::min(text.size(), begin + maxBytes);
    // The cut moves back while it would fall on a UTF-8 continuation byte. With maxBytes 31 and 30
    // ASCII letters followed by a two-byte character, end goes from 31 to 30, giving pieces of 30
    // and 2 bytes.
    size_t end = limit;
    while (end < text.size() && end > begin && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    if (end == begin) end = limit;  // not UTF-8: cut anywhere rather than stall
    pieces.push_back(text.substr(begin, end - begin));
    begin = end;
  }
  return pieces;
}

bool HeadlessScript::Load(const std::string& path, HeadlessScript& out, std::string& error) {
  // Binary mode hands the parser the file's bytes unchanged on every platform.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path, out, error);
}

bool HeadlessScript::Parse(const std::string& text, const std::string& source, HeadlessScript& out,
                           std::string& error) {
  toml::table root;
  try {
    root = toml::parse(text, source);
  } catch (const toml::parse_error& e) {
    error = Where(source, e.source()) + ": " + std::string(e.description());
    return false;
  }
  // Cleared only once the text has parsed, so a syntax error leaves the caller's script as it was.
  // A bad entry found later leaves it partly filled.
  out = {};
  // Always returns false, so a check can set the error and leave Parse in one statement.
  auto fail = [&](const toml::node& node, const std::string& reason) {
    error = Where(source, node.source()) + ": " + reason;
    return false;
  };
  // as_array is null both for a missing key and for one of another type. The contains test at the
  // end tells them apart: no touches is fine, touch = 3 is an error.
  if (const toml::array* touches = root["touch"].as_array()) {
    for (const toml::node& n : *touches) {
      const toml::table* t = n.as_table();
      if (!t) return fail(n, "each [[touch]] must be a table");
      Touch touch;
      const auto frame = (*t)["frame"].value<int64_t>();
      const auto phase = (*t)["phase"].value<std::string>();
      const auto x = (*t)["x"].value<double>();
      const auto y = (*t)["y"].value<double>();
      if (!frame || *frame < 0) return fail(n, "touch needs a frame of 0 or more");
      if (!phase) return fail(n, "touch needs a phase (began, moved or ended)");
      if (*phase == "began")
        touch.phase = Touch::Phase::Began;
      else if (*phase == "moved")
        touch.phase = Touch::Phase::Moved;
      else if (*phase == "ended")
        touch.phase = Touch::Phase::Ended;
      else
        return fail(n, "unknown touch phase \"" + *phase + "\"");
      // Both ends are allowed: 0 and 1 are the window's edges.
      if (!x || !y || *x < 0 || *x > 1 || *y < 0 || *y > 1) return fail(n, "touch needs x and y from 0 to 1");
      touch.frame = static_cast<long>(*frame);
      touch.x = static_cast<float>(*x);
      touch.y = static_cast<float>(*y);
      // Touches that overlap in time need different finger numbers; those that name none share
      // finger 0.
      touch.finger = static_cast<int>((*t)["finger"].value_or<int64_t>(0));
      out.touches.push_back(touch);
    }
  } else if (root.contains("touch")) {
    return fail(*root.get("touch"), "touch must be an array of tables ([[touch]])");
  }
  // [[tap]] and [[text]]: a frame and one text that must not be empty.
  auto framedTexts = [&](const char* kind, const char* field, const char* needs, auto& entries) {
    if (const toml::array* list = root[kind].as_array()) {
      for (const toml::node& n : *list) {
        const toml::table* t = n.as_table();
        // An entry that is not a table yields no frame, so the next check reports it without a
        // case of its own.
        const auto frame = t ? (*t)["frame"].value<int64_t>() : std::nullopt;
        const auto text = t ? (*t)[field].value<std::string>() : std::nullopt;
        if (!frame || *frame < 0) return fail(n, std::string(kind) + " needs a frame of 0 or more");
        if (!text || text->empty()) return fail(n, std::string(kind) + " needs " + needs);
        // Relies on Tap, Text and Key all declaring the frame first and the string second.
        entries.push_back({static_cast<long>(*frame), *text});
      }
    } else if (root.contains(kind)) {
      return fail(*root.get(kind), std::string(kind) + " must be an array of tables ([[" + kind + "]])");
    }
    return true;
  };
  if (!framedTexts("tap", "target", "a target (a control's name or label)", out.taps)) return false;
  if (!framedTexts("text", "text", "a text to type", out.texts)) return false;
  if (!framedTexts("key", "key", "a key (F1, Escape, Left or Right)", out.keys)) return false;
  // Must run before the sort below: until then out.keys[i] comes from element i of the array, so
  // the error names the right line.
  if (const toml::array* list = root["key"].as_array())
    for (size_t i = 0; i < out.keys.size(); ++i)
      if (!IsScriptKey(out.keys[i].key)) return fail(*list->get(i), "unknown key \"" + out.keys[i].key + "\"");
  if (const toml::array* probes = root["probe"].as_array()) {
    for (const toml::node& n : *probes) {
      const toml::table* t = n.as_table();
      const auto frame = t ? (*t)["frame"].value<int64_t>() : std::nullopt;
      if (!frame || *frame < 0) return fail(n, "probe needs a frame of 0 or more");
      out.probes.push_back(static_cast<long>(*frame));
    }
  } else if (root.contains("probe")) {
    return fail(*root.get("probe"), "probe must be an array of tables ([[probe]])");
  }
  if (const toml::array* list = root["transforms"].as_array()) {
    // long has 32 bits on some platforms, so larger values are capped instead of wrapping: there,
    // an until of 3000000000 becomes 2147483647.
    constexpr int64_t kLastFrame = std::numeric_limits<long>::max();
    for (const toml::node& n : *list) {
      const toml::table* t = n.as_table();
      const auto frame = t ? (*t)["frame"].value<int64_t>() : std::nullopt;
      if (!frame || *frame < 0) return fail(n, "transforms needs a frame of 0 or more");
      // t cannot be null from here on, since a frame is only ever read from a table.
      const auto until = (*t)["until"].value<int64_t>();
      const auto every = (*t)["every"].value<int64_t>();
      if (t->contains("until") && (!until || *until < *frame))
        return fail(n, "transforms until must be a frame no earlier than its frame");
      // An every of 0 would make Covers divide by zero. The contains test lets a missing value
      // take its default but refuses one that cannot be read.
      if (t->contains("every") && (!every || *every < 1)) return fail(n, "transforms every must be 1 or more");
      Transforms entry;
      entry.frame = static_cast<long>(std::min(*frame, kLastFrame));
      // Without an until the range ends where it starts, so the entry covers a single frame.
      entry.until = static_cast<long>(std::min(until.value_or(*frame), kLastFrame));
      entry.every = static_cast<long>(std::min(every.value_or(1), kLastFrame));
      out.transforms.push_back(entry);
    }
  } else if (root.contains("transforms")) {
    return fail(*root.get("transforms"), "transforms must be an array of tables ([[transforms]])");
  }
  // The sort is stable so that entries of one frame keep their order in the file: a touch that
  // begins and ends at frame 5 must not end first.
  std::stable_sort(out.touches.begin(), out.touches.end(),
                   [](const Touch& a, const Touch& b) { return a.frame < b.frame; });
  std::stable_sort(out.taps.begin(), out.taps.end(), [](const Tap& a, const Tap& b) { return a.frame < b.frame; });
  std::stable_sort(out.texts.begin(), out.texts.end(), [](const Text& a, const Text& b) { return a.frame < b.frame; });
  std::stable_sort(out.keys.begin(), out.keys.end(), [](const Key& a, const Key& b) { return a.frame < b.frame; });
  // Equal frame numbers cannot be told apart, so probes need no stable sort. Transforms stay in
  // file order, as their ranges are all tested on every frame.
  std::sort(out.probes.begin(), out.probes.end());
  return true;
}

}  // namespace rw
