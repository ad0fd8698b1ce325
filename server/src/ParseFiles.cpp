// ParseFiles: names, the stored form, and the download's cache headers.
#include "ParseFiles.h"

#include <sodium.h>

#include "Base64.h"
#include "ParseError.h"

namespace rw {

namespace {

// Takes uploaded bytes under a client's file name, stores them under a randomly prefixed one and
// serves them back over HTTP. Upload checks name and size before it hands the bytes to the store;
// the name it returns is the one Url, FileJson and Download work with. FromEnvelope and NameOf get
// bytes and names out of client JSON. The store is held by reference and must outlive this object.
constexpr size_t kPrefixBytes = 16;  // 32 hex digits, as Parse Server prefixes names

// Plain ASCII ranges, so no locale matters, and slashes, quotes, spaces and UTF-8 bytes all fail.
// That lets a checked name stand unescaped in a URL path and in the quoted ETag.
bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '@' || c == '.' ||
         c == '_' || c == '-';
}

std::string RandomPrefix() {
  unsigned char bytes[kPrefixBytes];
  randombytes_buf(bytes, sizeof bytes);
  char hex[kPrefixBytes * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
  return hex;
}

}  // namespace

ParseFiles::ParseFiles(RankingStore& store, std::string appId, size_t maxBytes, std::string publicUrl)
    : _store(store), _appId(std::move(appId)), _maxBytes(maxBytes), _publicUrl(std::move(publicUrl)) {
  while (!_publicUrl.empty() && _publicUrl.back() == '/') _publicUrl.pop_back();
  // A value of nothing but slashes has been stripped to empty and lands here too; "/parse/" has
  // become "/parse".
  if (_publicUrl.empty()) _publicUrl = "/parse";
}

bool ParseFiles::IsValidName(std::string_view name) {
  // Emptiness is tested first because front() needs a character. Dots are barred only at the
  // start: ".." fails, "a..b" passes.
  if (name.empty() || name.size() > kMaxNameLength || name.front() == '.' || name.front() == '-') return false;
  for (const char c : name) {
    if (!IsNameChar(c)) return false;
  }
  return true;
}

nlohmann::json ParseFiles::Upload(const std::string& name, const std::string& bytes, const std::string& ownerId,
                                  std::int64_t nowMs) {
  if (name.size() > kMaxNameLength) throw ParseError(ParseError::kInvalidFileName, "Filename too long.");
  if (!IsValidName(name)) throw ParseError(ParseError::kInvalidFileName, "Filename contains invalid characters.");
  if (bytes.empty()) throw ParseError(ParseError::kFileSaveError, "Invalid file upload.");
  if (bytes.size() > _maxBytes) {
    throw ParseError(ParseError::kFileSaveError, "File too large: at most " + std::to_string(_maxBytes) + " bytes.", 413);
  }
  const std::string stored = RandomPrefix() + "_" + name;
  // The store answers false for a name already taken and keeps the file it has, so a prefix
  // collision fails the upload instead of overwriting.
  if (!_store.CreateFile(stored, StoredFile{ownerId, bytes}, nowMs)) {
    throw ParseError(ParseError::kFileSaveError, "Could not store file.");
  }
  return {{"url", Url(stored)}, {"name", stored}};
}

void ParseFiles::Download(const std::string& appId, const std::string& name, const std::string& ifNoneMatch,
                          HttpResponse& response) {
  const auto missing = [&] {
    response.status = 404;
    response.SetContent("File not found.", "text/plain");
  };
  if (appId != _appId || !IsValidName(name)) return missing();
  // A stored file never changes, so its name is its version.
  const std::string etag = "\"" + name + "\"";
  const auto cacheable = [&](int status) {
    response.status = status;
    response.SetHeader("ETag", etag);
    response.SetHeader("Cache-Control", "public, max-age=31536000, immutable");
  };
  // Decided from the name alone, without asking the store. The match is exact: a list of tags or a
  // weak W/ tag falls through to the full answer.
  if (ifNoneMatch == etag) return cacheable(304);
  const auto file = _store.FindFile(name);
  if (!file) return missing();
  cacheable(200);
  // Uploads are the players' bytes: never something a browser would run on this origin.
  response.SetHeader("X-Content-Type-Options", "nosniff");
  response.SetHeader("Content-Security-Policy", "sandbox");
  response.SetContent(file->bytes, "application/octet-stream");
}

std::string ParseFiles::Url(const std::string& name) const { return _publicUrl + "/files/" + _appId + "/" + name; }

nlohmann::json ParseFiles::FileJson(const std::string& name) const {
  return {{"__type", "File"}, {"name", name}, {"url", Url(name)}};
}

std::string ParseFiles::FromEnvelope(const std::string& body) {
  // With exceptions off, bad JSON yields a discarded value, which is no object, so it ends in the
  // same error as a missing or non-string base64.
  const auto fields = nlohmann::json::parse(body, nullptr, false);
  const auto base64 = fields.is_object() ? fields.find("base64") : fields.end();
  std::optional<std::string> bytes;
  if (base64 != fields.end() && base64->is_string()) bytes = FromBase64(base64->get<std::string>());
  if (!bytes) throw ParseError(ParseError::kFileSaveError, "Invalid file upload.");
  return std::move(*bytes);
}

std::string ParseFiles::NameOf(const nlohmann::json& value) {
  const auto type = value.is_object() ? value.find("__type") : value.end();
  // The order of these tests matters: on a const value operator[] needs the key to exist, and
  // get_ref throws for a non-string.
  if (!value.is_object() || type == value.end() || *type != "File" || !value.contains("name") ||
      !value["name"].is_string() || !IsValidName(value["name"].get_ref<const std::string&>())) {
    throw ParseError(ParseError::kValidationError, "run must be a File ({\"__type\":\"File\",\"name\":...}).");
  }
  return value["name"];
}

}  // namespace rw
