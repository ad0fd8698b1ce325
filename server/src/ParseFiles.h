// ParseFiles: Parse's file routes — an upload under a client's name gets a random prefix and is
// kept in the database (so every instance serves it); a download by its URL is public, never
// changes, and is cached for a year. Names are checked against one pattern before any use.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "HttpMessage.h"
#include "RankingStore.h"

namespace rw {

class ParseFiles {
public:
  // `publicUrl`: what URLs start with instead of "/parse".
  ParseFiles(RankingStore& store, std::string appId, size_t maxBytes, std::string publicUrl);

  // Stores the bytes for `ownerId`; answers Parse's {"url","name"}. Throws ParseError: 122 for a
  // bad name, 130 for an empty or oversized body.
  nlohmann::json Upload(const std::string& name, const std::string& bytes, const std::string& ownerId,
                        std::int64_t nowMs);
  // The answer to GET /parse/files/<appId>/<name>: the bytes, a 304 for a known ETag, or a 404.
  void Download(const std::string& appId, const std::string& name, const std::string& ifNoneMatch,
                HttpResponse& response);

  std::string Url(const std::string& name) const;
  // {"__type":"File","name":...,"url":...}
  nlohmann::json FileJson(const std::string& name) const;
  // The bytes of an upload sent as {"base64": ...}; throws ParseError 130 without them.
  static std::string FromEnvelope(const std::string& body);
  // The name inside a File value sent by a client; throws ParseError 142 when it is not one.
  static std::string NameOf(const nlohmann::json& value);

  // Letters, digits and "@._-", not starting with a dot or dash, at most kMaxNameLength.
  static bool IsValidName(std::string_view name);
  static constexpr size_t kMaxNameLength = 128;

private:
  RankingStore& _store;
  std::string _appId;
  size_t _maxBytes;
  std::string _publicUrl;
};

}  // namespace rw
