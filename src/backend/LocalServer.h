// A ranking server that runs inside the game's own process (offline play as a ranking of this
// device). The backend only knows this interface; the desktop program links an implementation and
// installs its starter, so a build without one links no server code.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace rw {

class LocalServer {
 public:
  virtual ~LocalServer() = default;
  // The Parse endpoint it answers at, e.g. "http://127.0.0.1:40123/parse".
  virtual const std::string& Url() const = 0;
  virtual void Stop() = 0;
};

// Starts a local server keeping its data at `database` for clients of `appId`; nullptr with `error`
// set when it cannot start.
using LocalServerStarter = std::function<std::unique_ptr<LocalServer>(
    const std::filesystem::path& database, const std::string& appId, std::string& error)>;

}  // namespace rw
