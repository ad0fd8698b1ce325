// Font files packaged with the page: the subset faces scripts/web-fonts.py wrote, listed in
// fonts/fonts.txt as "file<TAB>family<TAB>style" lines. Only the weight the game draws with is
// packaged, so a family's one file serves whichever weight is asked.
#include "render/FontFiles.h"

#include <fstream>
#include <string>

#include "platform/DataRoot.h"

namespace rw {

std::vector<FontFile> FontFile::Find(std::initializer_list<const char*> families, bool) {
  const std::filesystem::path folder = DataRoot::Root() / "fonts";
  std::vector<std::pair<std::string, std::string>> listed;  // family, file
  std::ifstream list(folder / "fonts.txt");
  for (std::string line; std::getline(list, line);) {
    const size_t tab = line.find('\t');
    const size_t tab2 = tab == std::string::npos ? tab : line.find('\t', tab + 1);
    if (tab2 == std::string::npos) continue;
    listed.emplace_back(line.substr(tab + 1, tab2 - tab - 1), line.substr(0, tab));
  }
  std::vector<FontFile> found;
  for (const char* family : families) {
    for (const auto& [name, file] : listed) {
      if (name == family) found.push_back(FontFile{(folder / file).string(), 0});
    }
  }
  return found;
}

}  // namespace rw
