// Rich-text parsing with a stack of open tags.
#include "ui/RichText.h"

#include "engine/NumberText.h"

namespace rw {

namespace {

// Scans the markup once from left to right, adding text to runs while each recognised tag changes
// the current style. An opening tag saves the style in force on a stack and a closing tag restores
// it, so tags must close in reverse order: a closing b while an i is innermost is kept as text. A
// tag still open at the end simply styles the rest.
enum class TagKind { Bold, Italic, Size, Color };

struct Open {
  TagKind kind;
  RichText::Run style;  // the style in force before the tag
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Zero and negative sizes are refused, as 0 in a run means the text's own size. On failure out may
// hold the refused number.
bool ParseSize(std::string_view text, float& out) {
  if (text.empty()) return false;
  return NumberText::ParseFloat(text, out) && out > 0;
}

// Applies one tag to the style; false when it is not a tag we know.
bool ApplyTag(std::string_view tag, RichText::Run& style, std::vector<Open>& stack) {
  // Restores the whole saved style instead of clearing one flag, so closing a b nested in another
  // b leaves the text bold.
  auto close = [&](TagKind kind) {
    if (stack.empty() || stack.back().kind != kind) return false;
    style = stack.back().style;
    stack.pop_back();
    return true;
  };
  if (tag == "b") { stack.push_back({TagKind::Bold, style}); style.bold = true; return true; }
  if (tag == "i") { stack.push_back({TagKind::Italic, style}); style.italic = true; return true; }
  if (tag == "/b") return close(TagKind::Bold);
  if (tag == "/i") return close(TagKind::Italic);
  if (tag == "/size") return close(TagKind::Size);
  if (tag == "/color") return close(TagKind::Color);
  if (tag.starts_with("size=")) {
    float size;
    // The value is parsed before anything is pushed, so a bad size leaves the style and stack
    // untouched.
    if (!ParseSize(tag.substr(5), size)) return false;
    stack.push_back({TagKind::Size, style});
    style.size = size;
    return true;
  }
  if (tag.starts_with("color=")) {
    Color color;
    if (!RichText::ParseColor(tag.substr(6), color)) return false;
    stack.push_back({TagKind::Color, style});
    style.hasColor = true;
    style.color = color;
    return true;
  }
  return false;
}

// Ignores the text, and compares colours only when both runs set one.
bool SameStyle(const RichText::Run& a, const RichText::Run& b) {
  return a.bold == b.bold && a.italic == b.italic && a.size == b.size && a.hasColor == b.hasColor &&
         (!a.hasColor || a.color == b.color);
}

}  // namespace

bool RichText::ParseColor(std::string_view text, Color& out) {
  if (text.size() != 7 && text.size() != 9) return false;
  if (text[0] != '#') return false;
  // Alpha stays 1 when only six digits are given.
  float channels[4] = {1, 1, 1, 1};
  // Each pass reads one pair of digits after the '#': 80 gives 8 * 16 + 0 = 128, so about 0.502.
  // out is written only once every pair is valid.
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
    if (hi < 0 || lo < 0) return false;
    channels[i / 2] = float(hi * 16 + lo) / 255.f;
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

std::vector<RichText::Run> RichText::Parse(std::string_view markup) {
  std::vector<Run> runs;
  std::vector<Open> stack;
  Run style;
  auto append = [&](std::string_view text) {
    if (text.empty()) return;
    // Text joins the last run when the style is back to the same, so an empty bold pair between
    // "a" and "c" yields a single run "ac".
    if (runs.empty() || !SameStyle(runs.back(), style)) {
      runs.push_back(style);
      runs.back().text.clear();
    }
    runs.back().text.append(text);
  };
  size_t i = 0;
  while (i < markup.size()) {
    size_t lt = markup.find('<', i);
    if (lt == std::string_view::npos) {
      append(markup.substr(i));
      break;
    }
    append(markup.substr(i, lt - i));
    size_t gt = markup.find('>', lt + 1);
    size_t nextLt = markup.find('<', lt + 1);
    // A second '<' before the '>' means the first was plain text, as in "1 < 2" followed by a real
    // tag. Scanning resumes just after the first, so the real tag is still found. The missing '>'
    // must be tested first, because the tag length is computed from gt.
    if (gt == std::string_view::npos || (nextLt != std::string_view::npos && nextLt < gt) ||
        !ApplyTag(markup.substr(lt + 1, gt - lt - 1), style, stack)) {
      append(markup.substr(lt, 1));  // not a tag: the '<' is text
      i = lt + 1;
      continue;
    }
    i = gt + 1;
  }
  return runs;
}

std::string RichText::Plain(std::string_view markup) {
  std::string out;
  // Going through Parse keeps malformed tags in the plain text exactly as they are shown.
  for (const Run& run : Parse(markup)) out += run.text;
  return out;
}

}  // namespace rw
