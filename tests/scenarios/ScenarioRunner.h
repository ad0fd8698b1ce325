// Runs the real ringwash binary headless and collects its JSON event lines.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace rw::test {

struct RunResult {
  int exitCode = -1;
  std::string stdoutText;
  std::vector<nlohmann::json> events;  // every stdout line that parsed as JSON
  std::vector<nlohmann::json> Of(const std::string& type) const;
};

// Runs build/bin/ringwash with the arguments (shell-quoted here), silent, with SDL's offscreen
// video driver unless another is named.
RunResult RunGame(const std::vector<std::string>& args, const std::string& videoDriver = "offscreen");
// A fresh empty folder under the system temp dir, removed with everything in it when the test ends.
std::string TempDir(const std::string& tag);
// Calls visit(r, g, b) for every step-th pixel of every step-th row of a screenshot; false when it
// cannot be read.
bool VisitPixels(const std::string& png, int step, const std::function<void(int r, int g, int b)>& visit);
// Writes text to a file in `dir` and returns its path.
std::string WriteFile(const std::string& dir, const std::string& name, const std::string& text);

}  // namespace rw::test
