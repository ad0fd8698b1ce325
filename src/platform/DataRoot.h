// Where the game's own files are at run time: the folder holding data/ (tables, scenes, audio) and
// assets/ (shaders). Every loader asks here, so the game carries no build-time path.
#pragma once

#include <filesystem>
#include <string>

namespace rw {

class DataRoot {
 public:
  static constexpr const char* kEnvironmentVariable = "RINGWASH_DATA_DIR";
  // Below the executable's folder: the install tree (bin/, share/ringwash/) and the build tree alike.
  static constexpr const char* kBesideExecutable = "../share/ringwash";

  // Uses `dir` from now on, unchecked: the web build's packaged folder, or a test's own tree.
  static void Set(const std::filesystem::path& dir);
  // The desktop's choice: `fromCommandLine` when not empty, else $RINGWASH_DATA_DIR when set, else
  // kBesideExecutable from the executable's folder. The first one given is the one used; false, with
  // `error` naming that folder, where the choice came from and what it lacks, when it is not a tree.
  static bool Resolve(const std::string& fromCommandLine, std::string& error);
  // Whether `dir` holds data/tables, data/scenes, data/audio and assets/shaders; else `missing`
  // names the first folder that is not there.
  static bool Holds(const std::filesystem::path& dir, std::string* missing = nullptr);

  // Before Set or Resolve (tests, benchmarks) the first call takes the environment's folder or the
  // one beside the executable, unchecked.
  static const std::filesystem::path& Root();
  static std::filesystem::path Data() { return Root() / "data"; }
  static std::filesystem::path Assets() { return Root() / "assets"; }
};

}  // namespace rw
