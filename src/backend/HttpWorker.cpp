// What both HTTP workers share: endpoint parsing and request targets.
#include "backend/HttpWorker.h"

#include <cctype>

namespace rw {

std::optional<HttpWorker::Endpoint> HttpWorker::Endpoint::Parse(const std::string& url, std::string* reason) {
  const auto fail = [&](const char* why) -> std::optional<Endpoint> {
    if (reason) *reason = why;
    return std::nullopt;
  };
  const size_t schemeEnd = url.find("://");
  if (schemeEnd == std::string::npos) return fail("no scheme (http:// or https://)");
  const std::string scheme = url.substr(0, schemeEnd);
  if (scheme != "http" && scheme != "https") return fail("scheme is not http or https");
  const size_t hostStart = schemeEnd + 3;
  const size_t pathStart = url.find('/', hostStart);
  Endpoint endpoint;
  endpoint.schemeHostPort = url.substr(0, pathStart);
  if (endpoint.schemeHostPort.size() == hostStart) return fail("no host");
  if (pathStart != std::string::npos) endpoint.pathPrefix = url.substr(pathStart);
  while (!endpoint.pathPrefix.empty() && endpoint.pathPrefix.back() == '/') endpoint.pathPrefix.pop_back();
  return endpoint;
}

std::string HttpWorker::PercentEncode(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  // The unsigned type matters: a negative char is not valid for isalnum and would index outside
  // kHex. Byte 0xC3 becomes "%C3".
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

std::string HttpWorker::Target(const Request& request) const {
  std::string target = _endpoint.pathPrefix + request.path;
  char separator = '?';
  for (const auto& [key, value] : request.query) {
    target += separator + PercentEncode(key) + '=' + PercentEncode(value);
    separator = '&';
  }
  return target;
}

}  // namespace rw
