// Font files packaged with the page: the subset faces the web build ships, by family.
#include "render/FontFiles.h"

#include <cstring>
#include <filesystem>

#include "platform/DataRoot.h"

namespace rw {

namespace {

struct Packaged {
  const char* family;
  const char* boldFile;
  const char* regularFile;
};

// Written by scripts/web-fonts.py when the page is built.
constexpr Packaged kPackaged[] = {
    {"M PLUS 1", "MPLUS1-Bold.ttf", "MPLUS1-Regular.ttf"},
    {"VL Gothic", "VL-Gothic-Regular.ttf", "VL-Gothic-Regular.ttf"},
};

}  // namespace

std::vector<FontFile> FontFile::Find(std::initializer_list<const char*> families, bool bold) {
  std::vector<FontFile> found;
  for (const char* family : families) {
    for (const Packaged& p : kPackaged) {
      if (std::strcmp(p.family, family) != 0) continue;
      const std::filesystem::path path = DataRoot::Root() / "fonts" / (bold ? p.boldFile : p.regularFile);
      std::error_code ec;
      if (std::filesystem::exists(path, ec)) found.push_back(FontFile{path.string(), 0});
    }
  }
  return found;
}

}  // namespace rw
