// Where a font family's file is: fontconfig on the desktop, the fonts packaged with the page on the
// web (the browser has no font files of its own to give).
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace rw {

struct FontFile {
  std::string path;
  int faceIndex = 0;

  // The installed files of exactly these families (bold or regular weight), in the order asked;
  // families not installed are left out.
  static std::vector<FontFile> Find(std::initializer_list<const char*> families, bool bold);
};

}  // namespace rw
