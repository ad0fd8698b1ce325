// The front end's fields of a headless probe: the top menu's layout, the shown notice's text and
// the ranking board's state, list and the rows it shows.
#pragma once

#include <nlohmann/json.hpp>

namespace rw {

class FrontendProbe {
 public:
  static void Fill(nlohmann::ordered_json& probe);
};

}  // namespace rw
