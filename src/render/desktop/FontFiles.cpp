// Font files through fontconfig, asked by family.
#include "render/FontFiles.h"

#include <fontconfig/fontconfig.h>

namespace rw {

namespace {

bool SameFamily(FcPattern* match, const char* family) {
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family)) == 0) return true;
  }
  return false;
}

}  // namespace

std::vector<FontFile> FontFile::Find(std::initializer_list<const char*> families, bool bold) {
  std::vector<FontFile> found;
  // A private configuration, released here, so no fontconfig state outlives the lookup.
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return found;
  for (const char* family : families) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    FcChar8* file = nullptr;
    // fontconfig always offers something; only the family asked for counts.
    if (match && SameFamily(match, family) && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      FontFile& f = found.emplace_back(FontFile{reinterpret_cast<const char*>(file), 0});
      FcPatternGetInteger(match, FC_INDEX, 0, &f.faceIndex);
    }
    if (match) FcPatternDestroy(match);
  }
  FcConfigDestroy(config);
  return found;
}

}  // namespace rw
