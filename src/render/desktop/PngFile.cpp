// PNG files through Cairo's own writer.
#include "render/PngFile.h"

namespace rw {

bool PngFile::Write(cairo_surface_t* image, const std::string& path, std::string& error) {
  const cairo_status_t status = cairo_surface_write_to_png(image, path.c_str());
  if (status == CAIRO_STATUS_SUCCESS) return true;
  error = cairo_status_to_string(status);
  return false;
}

}  // namespace rw
