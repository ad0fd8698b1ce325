// CorsPolicy: Parse Server's allowCrossDomain headers; a listed origin is echoed, any other gets
// the first listed one, which its browser then refuses.
#include "CorsPolicy.h"

#include <algorithm>

namespace rw {

namespace {

// Parse Server's default list, so its SDKs' headers all pass a preflight.
constexpr const char* kAllowHeaders =
    "X-Parse-Master-Key, X-Parse-REST-API-Key, X-Parse-Javascript-Key, X-Parse-Application-Id, "
    "X-Parse-Client-Version, X-Parse-Session-Token, X-Requested-With, X-Parse-Revocable-Session, "
    "X-Parse-Request-Id, Content-Type, Pragma, Cache-Control";

}  // namespace

CorsPolicy::CorsPolicy(std::vector<std::string> allowOrigins) : _origins(std::move(allowOrigins)) {
  _any = _origins.empty() || std::find(_origins.begin(), _origins.end(), "*") != _origins.end();
}

CorsPolicy::Headers CorsPolicy::For(const std::string& requestOrigin) const {
  Headers headers;
  if (_any) {
    headers.emplace_back("Access-Control-Allow-Origin", "*");
  } else {
    const bool listed = std::find(_origins.begin(), _origins.end(), requestOrigin) != _origins.end();
    headers.emplace_back("Access-Control-Allow-Origin", listed ? requestOrigin : _origins.front());
    headers.emplace_back("Vary", "Origin");  // the answer depends on who asks
  }
  headers.emplace_back("Access-Control-Allow-Methods", "GET,PUT,POST,DELETE,OPTIONS");
  headers.emplace_back("Access-Control-Allow-Headers", kAllowHeaders);
  headers.emplace_back("Access-Control-Expose-Headers", "X-Parse-Job-Status-Id, X-Parse-Push-Status-Id");
  return headers;
}

}  // namespace rw
