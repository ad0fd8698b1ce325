// CorsPolicy: the Access-Control-* headers that let pages of other origins call the ranking, as Parse
// Server sends them (every answer under /parse carries them; a preflight OPTIONS gets them alone).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace rw {

class CorsPolicy {
public:
  using Headers = std::vector<std::pair<std::string, std::string>>;

  // "*" among the origins lets every page in, as Parse does by default.
  explicit CorsPolicy(std::vector<std::string> allowOrigins);

  // The headers for an answer to a request that came with this Origin header (maybe empty).
  Headers For(const std::string& requestOrigin) const;

private:
  std::vector<std::string> _origins;
  bool _any = false;
};

}  // namespace rw
