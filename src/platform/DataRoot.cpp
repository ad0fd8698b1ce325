// Finding the data root: the command line, the environment, then SDL's folder of the executable.
#include "platform/DataRoot.h"

#include <SDL.h>

#include <cstdlib>

namespace rw {
namespace {

std::filesystem::path s_root;
bool s_chosen = false;

struct Choice {
  std::filesystem::path dir;  // empty: there is no folder to try
  std::string from;
};

// Relative folders are taken from the working folder of the start, once.
std::filesystem::path Absolute(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(dir, ec);
  return ec ? dir : absolute.lexically_normal();
}

Choice Choose(const std::string& fromCommandLine) {
  if (!fromCommandLine.empty()) return {Absolute(fromCommandLine), "--data-dir"};
  if (const char* fromEnvironment = std::getenv(DataRoot::kEnvironmentVariable); fromEnvironment && *fromEnvironment)
    return {Absolute(fromEnvironment), DataRoot::kEnvironmentVariable};
  char* base = SDL_GetBasePath();
  if (!base) return {{}, std::string("the executable's folder, which is unknown: ") + SDL_GetError()};
  Choice choice{Absolute(std::filesystem::path(base) / DataRoot::kBesideExecutable), "the executable's folder"};
  SDL_free(base);
  return choice;
}

}  // namespace

void DataRoot::Set(const std::filesystem::path& dir) {
  s_root = dir;
  s_chosen = true;
}

bool DataRoot::Holds(const std::filesystem::path& dir, std::string* missing) {
  for (const char* sub : {"data/tables", "data/scenes", "data/audio", "assets/shaders"}) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir / sub, ec)) {
      if (missing) *missing = sub;
      return false;
    }
  }
  return true;
}

bool DataRoot::Resolve(const std::string& fromCommandLine, std::string& error) {
  const Choice choice = Choose(fromCommandLine);
  if (choice.dir.empty()) {
    error = "No folder of game data: " + choice.from;
    return false;
  }
  std::string missing;
  if (!Holds(choice.dir, &missing)) {
    error = "No game data in \"" + choice.dir.string() + "\" (from " + choice.from + "): " + missing +
            " is missing. Name the folder holding data/ and assets/ with --data-dir DIR or " + kEnvironmentVariable +
            ".";
    return false;
  }
  Set(choice.dir);
  return true;
}

const std::filesystem::path& DataRoot::Root() {
  // Unchecked: a load from a tree that is not there fails naming the file it looked for.
  if (!s_chosen) Set(Choose({}).dir);
  return s_root;
}

}  // namespace rw
