// Markup helpers for tagged texts.
#include "game/effects/StringExtention.h"

namespace rw {

void StringExtention::ParseHTMLUserEmptyElements(const std::string& str,
                                                 std::span<const UserEmptyElementsParseCondition> funcs) {
  size_t index = 0;
  while (index < str.size()) {
    if (str[index] != '<') {
      ++index;
      continue;
    }
    bool handled = false;
    for (const auto& condition : funcs) {
      const std::string& search = condition._searchStr;
      if (index + search.size() > str.size() || str.compare(index, search.size(), search) != 0) continue;
      const int next = condition._func(int(index));
      // Only forward: a handler that points back would scan forever.
      if (next != -1 && size_t(next) > index) {
        index = size_t(next);
        handled = true;
      }
      break;
    }
    if (!handled) ++index;
  }
}

std::string StringExtention::ParseTagValueStr(const std::string& textStr, int tagStartIdx, std::string_view tagName) {
  const size_t valueStart = size_t(tagStartIdx) + 1 + tagName.size() + 1;  // "<" name "="
  if (valueStart > textStr.size()) return {};
  const size_t close = textStr.find('>', size_t(tagStartIdx));
  if (close == std::string::npos) return textStr.substr(valueStart);
  return close > valueStart ? textStr.substr(valueStart, close - valueStart) : std::string();
}

std::string StringExtention::ExcludeHTMLUserEmptyElements(std::string str,
                                                           std::span<const std::string> toExcludeElemetns) {
  size_t from = 0;
  while (true) {
    size_t open = str.find('<', from);
    if (open == std::string::npos) break;
    const size_t close = str.find('>', open);
    if (close == std::string::npos) break;  // an unclosed "<" stays, and nothing after it is a tag
    // A lone "<" of the text itself is not the start of the tag that follows it.
    open = str.rfind('<', close);
    const std::string_view tag(str.data() + open, close - open + 1);
    bool excluded = false;
    for (const std::string& name : toExcludeElemetns) excluded = excluded || tag.find(name) != std::string_view::npos;
    if (excluded) {
      str.erase(open, close - open + 1);
      from = 0;
    } else {
      from = open + 1;
    }
  }
  return str;
}

}  // namespace rw
