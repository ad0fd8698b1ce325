// JSON encoding of the save record.
#include "game/controller/SaveData.h"

#include <algorithm>
#include <cmath>

namespace rw {

namespace {

using nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

constexpr const char* kFieldNames[] = {"_maxContinue", "_openedStageIdx", "_language", "_seVolume",
                                       "_bgmVolume",   "_userName",       "_flag",     "_privateScores"};

OrderedJson ScoreToJson(const RankingTestObject::Score& s) {
  return OrderedJson{{"name", s.name ? OrderedJson(*s.name) : OrderedJson(nullptr)},
              {"score", s.score},
              {"registerDate", s.registerDate},
              {"dayOfTheWeek", s.dayOfTheWeek},
              {"year", s.year},
              {"month", s.month},
              {"day", s.day}};
}

RankingTestObject::Score ScoreFromJson(const json& j) {
  RankingTestObject::Score s;
  if (const auto it = j.find("name"); it != j.end() && !it->is_null()) s.name = it->get<std::string>();
  s.score = j.value("score", 0);
  s.registerDate = j.value("registerDate", std::string());
  s.dayOfTheWeek = j.value("dayOfTheWeek", std::string());
  s.year = j.value("year", 0);
  s.month = j.value("month", 0);
  s.day = j.value("day", 0);
  if (s.name && !RankingTestObject::ParseDate(s.registerDate)) {
    throw std::invalid_argument("private score with an unreadable date \"" + s.registerDate + "\"");
  }
  return s;
}

// A volume outside 0..1 (or not a number) in a damaged record falls back to the nearest sane value.
float SaneVolume(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f; }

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
  auto& scores = j["_privateScores"] = nlohmann::ordered_json::array();
  for (const auto& s : _privateScores) scores.push_back(ScoreToJson(s));
  for (const auto& [key, value] : _unknownFields.items()) j[key] = value;
  return j.dump();
}

std::optional<SaveData> SaveData::Decode(std::string_view text, std::string* reason) {
  try {
    const json j = json::parse(text);
    if (!j.is_object()) throw std::invalid_argument("not a JSON object");
    SaveData data;
    data._maxContinue = j.value("_maxContinue", data._maxContinue);
    data._openedStageIdx = j.value("_openedStageIdx", data._openedStageIdx);
    data._language = j.value("_language", data._language);
    data._seVolume = SaneVolume(j.value("_seVolume", data._seVolume));
    data._bgmVolume = SaneVolume(j.value("_bgmVolume", data._bgmVolume));
    data._userName = j.value("_userName", data._userName);
    data._flag = j.value("_flag", data._flag);
    if (const auto it = j.find("_privateScores"); it != j.end()) {
      if (!it->is_array()) throw std::invalid_argument("_privateScores is not a list");
      if (it->size() > kPrivateScoreNums) throw std::invalid_argument("more than ten private scores");
      for (std::size_t i = 0; i < it->size(); ++i) data._privateScores[i] = ScoreFromJson((*it)[i]);
    }
    for (const auto& [key, value] : j.items()) {
      if (std::find(std::begin(kFieldNames), std::end(kFieldNames), key) == std::end(kFieldNames)) {
        data._unknownFields[key] = value;
      }
    }
    return data;
  } catch (const std::exception& e) {
    if (reason) *reason = e.what();
    return std::nullopt;
  }
}

}  // namespace rw
