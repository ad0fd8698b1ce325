// Markup helpers for tagged texts: scan a string for "empty element" tags such as "<ta2_wait=1>",
// read a tag's value, and strip tags by name.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace rw {

class StringExtention {
 public:
  // A tag to look for and its handler: given the position of its "<", the position after the tag,
  // or -1 to decline.
  struct UserEmptyElementsParseCondition {
    std::string _searchStr;
    std::function<int(int)> _func;
  };

  // Walks str once, handing each "<" that begins a condition's search text to the first such condition.
  static void ParseHTMLUserEmptyElements(const std::string& str,
                                         std::span<const UserEmptyElementsParseCondition> funcs);
  // The value of "<tagName=value>" whose "<" is at tagStartIdx: up to the first ">" from there (to the
  // end of the string when there is none).
  static std::string ParseTagValueStr(const std::string& textStr, int tagStartIdx, std::string_view tagName);
  // str without every tag (a "<" to the next ">") whose text holds one of the names; a "<" that is
  // never closed, or that another "<" follows before the ">", is text and stays.
  static std::string ExcludeHTMLUserEmptyElements(std::string str, std::span<const std::string> toExcludeElemetns);
};

}  // namespace rw
