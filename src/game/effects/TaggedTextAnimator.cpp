// The tagged text animator.
#include "game/effects/TaggedTextAnimator.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/FloatMath.h"
#include "engine/Log.h"
#include "engine/NumberText.h"
#include "engine/Time.h"
#include "game/effects/StringExtention.h"
#include "ui/Utf8.h"

namespace rw {

namespace {

// Plays tagged text by cutting it at this mark into divisions, turning each division's markup into
// timing and template settings, and then moving one shared progress value from 0 to 1. Play parses
// and starts a coroutine, the coroutine advances the progress and the current division, and
// ModifyCharacters turns both into changed character quads. Parsing comes first, because drawing
// relies on the character counts and tag ranges it stores.
const std::string kDivMark = "<ta2_div>";
// Any closed tag whose text holds one of these names is stripped before display, so a tag missing
// here would show up as text.
const std::string kMarkupNames[] = {"ta2_anim", "ta2_wait", "ta2_speed", "ta2_duration", "ta2_ext"};
// The text's own rich-text tags: shown by the text, never counted or animated.
const std::string_view kRichTextTags[] = {"<b>", "</b>", "<i>", "</i>", "<size=", "</size>", "<color=", "</color>"};

// One element per decoded character, so later indexes count characters and not UTF-8 bytes.
std::u32string Decode(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) out.push_back(Utf8::Next(s, i));
  return out;
}

// The whole text has to be the number: "12" passes, while "12a" and an empty value fail.
bool ParseNumber(const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

bool ParseNumber(const std::string& text, float& out) { return NumberText::ParseFloat(text, out); }

// The rich-text tags of a cleaned division: each from its "<" to its ">".
std::vector<TaggedTextAnimator::DivInfo::Tag> RichTextTags(const std::u32string& chars) {
  std::vector<TaggedTextAnimator::DivInfo::Tag> tags;
  for (size_t i = 0; i < chars.size(); ++i) {
    if (chars[i] != U'<') continue;
    for (std::string_view tag : kRichTextTags) {
      if (i + tag.size() > chars.size() || !std::equal(tag.begin(), tag.end(), chars.begin() + long(i))) continue;
      const size_t close = chars.find(U'>', i);
      // Without a closing ">" this is ordinary text, which stays counted and animated.
      if (close == std::u32string::npos) break;
      tags.push_back({int(i), int(close)});
      i = close;
      break;
    }
  }
  return tags;
}

// A markup tag with a number: parses it into *out and then applies it; the position after the tag,
// or -1 (with the reason in error) when the value is not a number.
template <class T>
std::function<int(int)> NumberTag(const std::string& part, const char* name, T* out, std::string& error,
                                  std::function<void()> apply) {
  // The handler keeps references to part and error and the pointer out, so it may run only while
  // those are alive; ParseDivision uses it within its own call.
  return [&part, name, out, &error, apply = std::move(apply)](int start) {
    const size_t close = part.find('>', size_t(start));
    const std::string value = StringExtention::ParseTagValueStr(part, start, name);
    // An unclosed tag is declined without an error; the stripping leaves it in place too, so it is
    // shown as text.
    if (close == std::string::npos) return -1;
    if (!ParseNumber(value, *out)) {
      // Only the first error is kept, and any error makes Play give up the animation.
      if (error.empty()) error = "\"" + value + "\" is not a number in <" + name + "=";
      return -1;
    }
    apply();
    return int(close + 1);
  };
}

// The division's markup into info, tags applied in their order; a broken tag leaves its reason in error.
void ParseDivision(const std::string& part, int templateCount, TaggedTextAnimator::DivInfo& info, std::string& error) {
  using Mode = TaggedTextAnimator::TimeMode;
  int anim = 0;
  float wait = 0, speed = 0, duration = 0;
  const StringExtention::UserEmptyElementsParseCondition conditions[] = {
      {"<ta2_anim=", NumberTag(part, "ta2_anim", &anim, error,
                               [&] {
                                 if (anim < 0 || anim >= templateCount) {
                                   if (error.empty()) error = "no animation template " + std::to_string(anim);
                                   return;
                                 }
                                 info._animationTemplate = anim;
                                 // The last tag to set the mode wins:
                                 // "<ta2_anim=1><ta2_duration=2>" ends in Time mode with 2
                                 // seconds, the reverse order in Speed mode. Templates from 3 up
                                 // leave the mode alone.
                                 if (anim == 0) info._timeMode = Mode::Time;
                                 if (anim == 1 || anim == 2) info._timeMode = Mode::Speed;
                               })},
      {"<ta2_wait=", NumberTag(part, "ta2_wait", &wait, error, [&] { info._waitTime = wait; })},
      {"<ta2_speed=", NumberTag(part, "ta2_speed", &speed, error,
                                [&] {
                                  info._speedRate = speed;
                                  info._timeMode = Mode::Speed;
                                })},
      {"<ta2_duration=", NumberTag(part, "ta2_duration", &duration, error,
                                   [&] {
                                     info._duration = duration;
                                     info._timeMode = Mode::Time;
                                   })},
      {"<ta2_ext=",
       [&](int start) {
         const size_t close = part.find('>', size_t(start));
         if (close == std::string::npos) return -1;
         // Commands collect in text order as plain strings and are handed over together when the
         // division starts to animate.
         info._externalCommand.push_back(StringExtention::ParseTagValueStr(part, start, "ta2_ext"));
         return int(close + 1);
       }},
  };
  StringExtention::ParseHTMLUserEmptyElements(part, conditions);
}

}  // namespace

// Positions in the result count characters from the start of the given text, with both ends inside
// the tag.
std::vector<TaggedTextAnimator::DivInfo::Tag> TaggedTextAnimator::FindRichTextTags(std::string_view text) {
  return RichTextTags(Decode(text));
}

const TA2Animation& TaggedTextAnimator::Templates() const {
  return _animationTemplate ? *_animationTemplate : TA2Animation::BuiltIn();
}

// Overwrites all of the animator's own animation settings with a copy of the template. The index
// was checked in Play against the set in use then, so that set must not become shorter during a
// play.
void TaggedTextAnimator::UseTemplateOf(const DivInfo& div) {
  static_cast<TA2Animation::Misc&>(*this) = Templates()._values[size_t(div._animationTemplate)];
}

// Consumes the markup: text holds the cleaned string afterwards, so it has to be assigned again
// before a further Play that should see the tags.
bool TaggedTextAnimator::Play() {
  _orgRowString = text;
  text.clear();
  _divInfos.clear();
  _currentDiv = 0;
  std::string error;
  const int templateCount = int(Templates()._values.size());
  size_t from = 0;
  while (true) {
    // One more division than there are marks, so even an empty text gives one, empty, division.
    const size_t mark = _orgRowString.find(kDivMark, from);
    const std::string part = _orgRowString.substr(from, mark == std::string::npos ? std::string::npos : mark - from);
    DivInfo info;
    ParseDivision(part, templateCount, info, error);
    const std::string cleaned = StringExtention::ExcludeHTMLUserEmptyElements(part, kMarkupNames);
    text += cleaned;
    const std::u32string chars = Decode(cleaned);
    info._richTextTags = RichTextTags(chars);
    info.textLength = int(chars.size());
    info._characterNums = info.textLength;
    // For "a<b>bc</b>" the text length is 10 and the tags take 3 and 4, which leaves 3 characters
    // to animate.
    for (const DivInfo::Tag& tag : info._richTextTags) info._characterNums -= tag.End - tag.Begin + 1;
    _divInfos.push_back(std::move(info));
    if (mark == std::string::npos) break;
    from = mark + kDivMark.size();
  }
  _maxDivNums = int(_divInfos.size());
  if (!error.empty()) {
    // The text cannot play: show it whole and still.
    Log::Error("TaggedTextAnimator: " + error);
    _divInfos.clear();
    _maxDivNums = 0;
    Stop();
    SetProgress(1);
    return false;
  }
  SetProgress(0);
  // Hidden as the first division starts, also while the play's delay runs.
  if (!_divInfos.empty()) UseTemplateOf(_divInfos.front());
  // A play already running goes on over the new divisions; the new sequence then ends at once.
  switch (style) {
    case Style::Once: StartSequence(PlayOnce()); break;
    case Style::Loop: StartSequence(PlayLoop(false)); break;
    case Style::PingPong: StartSequence(PlayLoop(true)); break;
  }
  return true;
}

// Progress stays where it was and onComplete is not called. The flag must be cleared here, since
// the stopped sequence no longer does it and BeginPlay would refuse later plays.
void TaggedTextAnimator::Stop() {
  StopAllSequences();  // the animator runs nothing but its plays
  m_isPlaying = false;
}

void TaggedTextAnimator::SetProgress(float value) {
  m_progress = value;
  _meshDirty = true;
}

// Reading clears the flag, so a change is reported to one caller only.
bool TaggedTextAnimator::TakeMeshDirty() {
  const bool dirty = _meshDirty;
  _meshDirty = false;
  return dirty;
}

// Called after the delay, so m_isPlaying is still false while a delay runs.
bool TaggedTextAnimator::BeginPlay() {
  if (m_isPlaying) return false;
  m_isPlaying = true;
  for (auto& f : onStart)
    if (f) f();
  return true;
}

Sequence TaggedTextAnimator::PlayOnce() {
  if (delay > 0) co_await WaitSeconds{delay};
  if (!BeginPlay()) co_return;
  while (_currentDiv < _maxDivNums) {
    const DivInfo& div = _divInfos[size_t(_currentDiv)];
    _divWaitSec = div._waitTime;
    // A wait of -1 skips the timer and holds the division until _nextDiv is set from outside this
    // sequence.
    _nextDiv = div._waitTime != -1;
    // Set before the wait, so the division rests in its own template's starting state meanwhile.
    UseTemplateOf(div);
    // Ten characters a second at rate 1: 20 characters with baseSpeed 1 and a speed rate of 2 take
    // 20 / 10 / 2 = 1 second.
    animationTime = div._timeMode == TimeMode::Speed
                        ? float(div._characterNums) / 10.f / (baseSpeed * div._speedRate)
                        : div._duration;
    for (_divWaitTimer = 0; _divWaitTimer < _divWaitSec; _divWaitTimer += Time::deltaTime) co_await NextFrame{};
    while (!_nextDiv) {
      _isWaitingNextDiv = true;
      co_await NextFrame{};
    }
    if (_onExternalCommand) _onExternalCommand(div._externalCommand);
    _isWaitingNextDiv = false;
    // A division with nothing to show (no time) finishes in its first frame.
    while (m_progress < 1) {
      SetProgress(animationTime > 0 ? m_progress + Time::deltaTime / animationTime : 1.f);
      co_await NextFrame{};
    }
    SetProgress(1);
    co_await NextFrame{};
    // No frame passes between this reset and the next division taking over, so the finished one is
    // never drawn at 0.
    SetProgress(0);
    ++_currentDiv;
  }
  // Back onto the last division, so that drawing still finds a current one and shows it complete.
  _currentDiv = _maxDivNums - 1;
  // Cleared before the handlers run, so an onComplete handler can start a new play.
  m_isPlaying = false;
  SetProgress(1);
  for (auto& f : onComplete)
    if (f) f();
}

// Runs until stopped and never advances _currentDiv: the first division follows the progress,
// later ones stay at their start. Wait times and commands are not used, and animationTime is taken
// as it stands.
Sequence TaggedTextAnimator::PlayLoop(bool pingPong) {
  if (delay > 0) co_await WaitSeconds{delay};
  if (!BeginPlay()) co_return;
  bool upwards = true;
  while (true) {
    const float step = animationTime > 0 ? Time::deltaTime / animationTime : 0.f;
    float p = m_progress;
    if (!pingPong) {
      p += step;
      // Keeps the overshoot: 0.95 plus a step of 0.1 goes on at 0.05.
      if (p > 1) p -= std::floor(p);
    } else if (upwards) {
      p += step;
      if (p > 1) {
        upwards = false;
        // Undoing the step keeps progress within 0 to 1, whatever the step size; the turn costs
        // one frame at the same value.
        p -= step;
      }
    } else {
      p -= step;
      if (p < 0) {
        upwards = true;
        p += step;
      }
    }
    SetProgress(p);
    co_await NextFrame{};
  }
}

// Maps overall progress to character i's own 0 to 1. With n = 4 and s = 0.5 the starts are 0,
// 0.125, 0.25 and 0.375 and each lasts 0.625, so the last ends exactly at 1. An s of 0 moves all
// together, 1 strictly one after another.
float TaggedTextAnimator::Rate(float p, int i, int n, float s) {
  const float start = n > 0 ? float(i) * s / float(n) : 0.f;
  const float length = (n > 0 ? s / float(n) : 0.f) + 1 - s;
  // Reached with a large separation or no characters; the character then jumps at its start
  // instead of dividing by zero.
  if (length <= 0) return p >= start ? 1.f : 0.f;
  return std::clamp((p - start) / length, 0.f, 1.f);
}

// Expects one quad per character of the cleaned text, in order and including the characters of
// rich-text tags, because position advances with each quad.
void TaggedTextAnimator::ModifyCharacters(std::span<CharQuad> quads) {
  if (_divInfos.empty()) return;
  size_t div = 0;
  int position = 0, number = 0;
  for (CharQuad& quad : quads) {
    // A loop and not a single test, so that empty divisions are passed over.
    while (div < _divInfos.size() && position >= _divInfos[div].textLength) {
      ++div;
      position = number = 0;
    }
    if (div >= _divInfos.size()) break;
    const DivInfo& info = _divInfos[div];
    const int at = position++;
    if (std::any_of(info._richTextTags.begin(), info._richTextTags.end(),
                    [at](const DivInfo::Tag& t) { return t.InTag(at); }))
      continue;
    characterNumber = info._characterNums;
    const int d = int(div);
    // Earlier divisions are complete and later ones not begun, but all are drawn with the current
    // division's template.
    const float p = d == _currentDiv ? m_progress : d > _currentDiv ? 0.f : 1.f;
    ApplyToCharacter(quad, p, number++, info._characterNums);
  }
}

void TaggedTextAnimator::ApplyToCharacter(CharQuad& quad, float p, int i, int n) const {
  auto value = [&](float from, float to, const Curve& curve, float separation) {
    return from + (to - from) * curve.Evaluate(Rate(p, i, n, separation));
  };
  Vec3* c = quad.corners;
  // Copied before any change, so scale and rotation pivot on the original place; a position offset
  // is therefore scaled and turned as well.
  const Vec3 bottomLeft = c[3], topRight = c[1];
  auto pivotAt = [&](Vec2 fraction) {
    return Vec3(bottomLeft.x + (topRight.x - bottomLeft.x) * fraction.x,
                bottomLeft.y + (topRight.y - bottomLeft.y) * fraction.y, bottomLeft.z);
  };
  if (usePosition) {
    const float t = positionAnimationCurve.Evaluate(Rate(p, i, n, positionSeparation));
    const Vec3 offset = positionFrom + (positionTo - positionFrom) * t;
    for (int k = 0; k < 4; ++k) c[k] = c[k] + offset;
  }
  if (useScale) {
    const float sx = value(scaleFrom, scaleTo, scaleAnimationCurve, scaleSeparation);
    const float sy = scaleSyncXY ? sx : value(scaleFromY, scaleToY, scaleAnimationCurveY, scaleSeparation);
    const Vec3 px = pivotAt(scalePivot), py = scaleSyncXY ? px : pivotAt(scalePivotY);
    for (int k = 0; k < 4; ++k) c[k] = {px.x + (c[k].x - px.x) * sx, py.y + (c[k].y - py.y) * sy, c[k].z};
  }
  if (useRotation) {
    const float radians = value(rotationFrom, rotationTo, rotationAnimationCurve, rotationSeparation) * kDeg2Rad;
    const float cs = FloatMath::Cos(radians), sn = FloatMath::Sin(radians);
    const Vec3 pivot = pivotAt(rotationPivot);
    for (int k = 0; k < 4; ++k) {
      const float x = c[k].x - pivot.x, y = c[k].y - pivot.y;
      c[k] = {pivot.x + x * cs - y * sn, pivot.y + x * sn + y * cs, c[k].z};
    }
  }
  // The first corner's colour ends up on all four, even when neither colour nor alpha animates.
  Color color = quad.colors[0];
  if (useColor) {
    const float t = colorAnimationCurve.Evaluate(Rate(p, i, n, colorSeparation));
    color = Color(colorFrom.r + (colorTo.r - colorFrom.r) * t, colorFrom.g + (colorTo.g - colorFrom.g) * t,
                  colorFrom.b + (colorTo.b - colorFrom.b) * t, colorFrom.a + (colorTo.a - colorFrom.a) * t);
  }
  // Multiplies whatever alpha is there: a colour alpha of 0.5 and a value of 0.5 give 0.25.
  if (useAlpha) color.a *= value(alphaFrom, alphaTo, alphaAnimationCurve, alphaSeparation);
  for (Color& corner : quad.colors) corner = color;
}

}  // namespace rw
