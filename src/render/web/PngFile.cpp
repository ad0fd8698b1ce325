// The page writes no image files: its screenshots are the browser's.
#include "render/PngFile.h"

namespace rw {

bool PngFile::Write(cairo_surface_t*, const std::string&, std::string& error) {
  error = "the web build writes no PNG files (take the browser's screenshot)";
  return false;
}

}  // namespace rw
