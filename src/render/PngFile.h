// Writing a Cairo image as a PNG file. The desktop's Cairo writes PNG; the web build's Cairo is
// built without libpng (the page never writes image files), so there it reports why not.
#pragma once

#include <cairo.h>

#include <string>

namespace rw {

class PngFile {
 public:
  // False with the reason in error.
  static bool Write(cairo_surface_t* image, const std::string& path, std::string& error);
};

}  // namespace rw
