// JSON encoding of the save record.
#include "game/controller/SaveData.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "game/controller/GameTables.h"

namespace rw {

namespace {

using nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Writes the save record as one JSON object and reads it back field by field. Decode refuses the
// whole text only when it is not a JSON object; otherwise a bad field is clamped or keeps its
// default, and FieldReader notes the problem for the caller. Keys that are not in this list are
// carried along and written out again by Encode. A new field therefore has to be added here as
// well as in Encode and Decode.
constexpr const char* kFieldNames[] = {"_maxContinue", "_openedStageIdx", "_language", "_seVolume",
                                       "_bgmVolume",   "_userName",       "_flag",     "_privateScores"};

// An empty slot is written with a null name, which ScoreFromJson reads back as an empty slot.
OrderedJson ScoreToJson(const RankingTestObject::Score& s) {
  return OrderedJson{{"name", s.name ? OrderedJson(*s.name) : OrderedJson(nullptr)},
              {"score", s.score},
              {"registerDate", s.registerDate},
              {"dayOfTheWeek", s.dayOfTheWeek},
              {"year", s.year},
              {"month", s.month},
              {"day", s.day}};
}

// Collects what was wrong with single fields; each one then takes its default.
class FieldReader {
 public:
  // Keeps a reference to the object and the caller's list pointer, so both must outlive the
  // reader; a null list means problems are not collected.
  FieldReader(const json& object, std::vector<std::string>* problems) : _object(object), _problems(problems) {}

  const json* Find(const char* field) const {
    const auto it = _object.find(field);
    return it == _object.end() ? nullptr : &*it;
  }
  void Problem(const std::string& field, const std::string& what) const {
    if (_problems) _problems->push_back(field + ": " + what);
  }

  // A number clamped into [lo, hi]; anything else keeps the default.
  void Int(const char* field, int& out, int lo, int hi) const {
    // An absent field leaves out at its default and is not reported as a problem.
    if (const json* v = Find(field)) ReadInt(field, *v, out, lo, hi);
  }
  void Volume(const char* field, float& out) const {
    const json* v = Find(field);
    if (!v) return;
    if (!v->is_number()) return WrongType(field, *v, "a number from 0 to 1");
    const double d = v->get<double>();
    if (d < 0 || d > 1) Problem(field, Shown(*v) + " is outside 0 to 1, clamped");
    out = static_cast<float>(std::clamp(d, 0.0, 1.0));
  }
  void Text(const char* field, std::string& out) const {
    const json* v = Find(field);
    if (!v) return;
    // The type is tested first because get_ref throws on a value that is not a string. An empty
    // name counts as wrong too.
    if (!v->is_string() || v->get_ref<const std::string&>().empty()) return WrongType(field, *v, "a name");
    out = v->get<std::string>();
  }

  void ReadInt(const std::string& field, const json& v, int& out, int lo, int hi) const {
    if (!v.is_number()) return WrongType(field, v, "a whole number");
    // Clamping happens as a double, before the cast, so a number too large for int cannot
    // overflow: with hi at INT_MAX, 5000000000 becomes 2147483647. A fraction is cut towards zero,
    // 2.7 to 2.
    const double d = v.get<double>();
    const double clamped = std::clamp(std::trunc(d), static_cast<double>(lo), static_cast<double>(hi));
    if (clamped != d) Problem(field, Shown(v) + " is outside " + std::to_string(lo) + " to " + std::to_string(hi) + ", clamped");
    out = static_cast<int>(clamped);
  }
  void WrongType(const std::string& field, const json& v, const char* expected) const {
    Problem(field, Shown(v) + " is not " + expected + ", default kept");
  }

 private:
  // The bad value as the log shows it, cut short: a damaged record can hold anything.
  static std::string Shown(const json& v) {
    std::string text = v.dump();
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
  }

  const json& _object;
  std::vector<std::string>* _problems;
};

// One private score, or nullopt (with the problem noted) when it cannot be read.
std::optional<RankingTestObject::Score> ScoreFromJson(const json& j, const std::string& field, const FieldReader& reader) {
  if (!j.is_object()) {
    reader.WrongType(field, j, "a score record, dropped");
    return std::nullopt;
  }
  const auto name = j.find("name");
  // A missing or null name marks an empty slot, so the other fields are not looked at.
  if (name == j.end() || name->is_null()) return RankingTestObject::Score();
  const auto date = j.find("registerDate");
  std::string why;
  if (!name->is_string()) {
    why = "name is not text";
  } else if (date == j.end() || !date->is_string()) {
    why = "registerDate is not text";
  } else if (!RankingTestObject::ParseDate(date->get_ref<const std::string&>(), &why)) {
    why = "registerDate \"" + date->get<std::string>() + "\" " + why;
  }
  // ParseDate fills why only when it refuses the text, so an empty why means that name and date
  // both passed and the Score constructor below will not throw.
  if (!why.empty()) {
    reader.Problem(field, why + ", dropped");
    return std::nullopt;
  }
  int score = 0;
  // A missing score stays 0, and a negative one is clamped to 0.
  if (const auto it = j.find("score"); it != j.end()) reader.ReadInt(field + ".score", *it, score, 0, INT_MAX);
  // The date's parts are derived from its text, so they cannot disagree with it.
  return RankingTestObject::Score(name->get<std::string>(), score, date->get<std::string>());
}

}  // namespace

std::string SaveData::Encode() const {
  // Ordered, so the record reads in field order with unknown fields after it.
  nlohmann::ordered_json j;
  j["_maxContinue"] = _maxContinue;
  j["_openedStageIdx"] = _openedStageIdx;
  j["_language"] = _language;
  j["_seVolume"] = _seVolume;
  j["_bgmVolume"] = _bgmVolume;
  j["_userName"] = _userName;
  j["_flag"] = _flag;
  // The reference points into j, whose ordered storage can move its elements when a key is added,
  // so the list is filled before the unknown fields go in.
  auto& scores = j["_privateScores"] = nlohmann::ordered_json::array();
  for (const auto& s : _privateScores) scores.push_back(ScoreToJson(s));
  // A key already written above would have its value replaced here, so _unknownFields must hold no
  // known field name.
  for (const auto& [key, value] : _unknownFields.items()) j[key] = value;
  return j.dump();
}

std::optional<SaveData> SaveData::Decode(std::string_view text, std::string* reason,
                                         std::vector<std::string>* problems) {
  // With exceptions switched off, malformed text yields a discarded value, which is tested next.
  const json j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    if (reason) *reason = j.is_discarded() ? "not JSON" : "not a JSON object";
    return std::nullopt;
  }
  const FieldReader reader(j, problems);
  SaveData data;
  reader.Int("_maxContinue", data._maxContinue, 0, kMaxContinueNums);
  reader.Int("_openedStageIdx", data._openedStageIdx, 0, GameTables::kStageNums);
  // Must be read before the language: a bad language clears a bit in _flag, and reading the flag
  // afterwards would bring that bit back.
  reader.Int("_flag", data._flag, 0, INT_MAX);
  if (const json* language = reader.Find("_language")) {
    // The range is tested as a double, so a huge integer is refused before it is narrowed to int.
    // Unlike the other numbers, a language is not clamped, since the nearest one would be an
    // arbitrary choice.
    if (language->is_number_integer() && language->get<double>() >= 0 && language->get<double>() < kLanguageNums) {
      data._language = language->get<int>();
    } else {
      reader.WrongType("_language", *language, "a language, the title screen asks again");
      data._flag &= ~SettedLanguageSetting;
    }
  }
  reader.Volume("_seVolume", data._seVolume);
  reader.Volume("_bgmVolume", data._bgmVolume);
  reader.Text("_userName", data._userName);
  if (const json* scores = reader.Find("_privateScores")) {
    if (!scores->is_array()) {
      reader.WrongType("_privateScores", *scores, "a list");
    } else {
      if (scores->size() > kPrivateScoreNums) reader.Problem("_privateScores", "more than ten scores, the rest dropped");
      std::size_t kept = 0;
      for (std::size_t i = 0; i < scores->size() && i < kPrivateScoreNums; ++i) {
        const std::string field = "_privateScores[" + std::to_string(i) + "]";
        // The slot index advances only for a readable score, so later ones close the gap: if
        // record 1 of 0, 1 and 2 is dropped, record 2 lands in slot 1. It cannot pass i, which the
        // loop keeps below kPrivateScoreNums.
        if (auto score = ScoreFromJson((*scores)[i], field, reader)) data._privateScores[kept++] = std::move(*score);
      }
    }
  }
  for (const auto& [key, value] : j.items()) {
    if (std::find(std::begin(kFieldNames), std::end(kFieldNames), key) == std::end(kFieldNames)) {
      // Kept so that loading and saving a record does not lose fields this code does not know.
      data._unknownFields[key] = value;
    }
  }
  return data;
}

}  // namespace rw
