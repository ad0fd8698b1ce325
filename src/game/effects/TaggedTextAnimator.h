// Animates a text's characters division by division: the text is cut by "<ta2_div>", each division
// picks an animation template, speed or duration, a wait (or a hold until the owner releases it) and
// external commands handed out when it starts. Rich-text tags pass through uncounted. The drawer of
// the text hands its character quads to ModifyCharacters whenever it rebuilds them.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "game/effects/TA2Animation.h"

namespace rw {

class TaggedTextAnimator : public Component, public TA2Animation::Misc {
 public:
  enum class Style { Once = 0, Loop = 1, PingPong = 2 };
  enum class TimeMode { Time = 0, Speed = 1 };
  enum class AnimationTemplate { FadeIn = 0, FadeInSepareteMoveFromR = 1, FadeInSeparete = 2 };

  struct DivInfo {
    struct Tag {
      int Begin = 0, End = 0;  // inclusive character positions in the division's cleaned text
      bool InTag(int idx) const { return Begin <= idx && idx <= End; }
    };
    int _characterNums = 0;
    int _animationTemplate = 0;
    float _waitTime = 0;  // -1 holds the division until NextDiv
    float _speedRate = 1;
    float _duration = 1;
    TimeMode _timeMode = TimeMode::Time;
    std::vector<Tag> _richTextTags;
    std::vector<std::string> _externalCommand;
    int textLength = 0;  // characters of the cleaned text, tags included
  };

  // One character as its drawer makes it: corners top-left, top-right, bottom-right, bottom-left.
  struct CharQuad {
    Vec3 corners[4];
    Color colors[4];
  };

  // Settings.
  float baseSpeed = 5;  // tenths of characters per second
  float delay = 0;      // game seconds before a play begins
  Style style = Style::Once;
  std::vector<std::function<void()>> onStart, onComplete;
  const TA2Animation* _animationTemplate = nullptr;  // null: the built-in templates
  std::function<void(std::span<const std::string>)> _onExternalCommand;

  // The text shown: Play reads it with its markup and leaves it without.
  std::string text;

  // Reads the text, builds the divisions and starts the play of `style`. A broken tag (unknown template,
  // a value that is not a number) logs an error and shows the text plainly.
  bool Play();
  void Stop();

  float progress() const { return m_progress; }
  void SetProgress(float value);
  bool isPlaying() const { return m_isPlaying; }
  bool NextDiv() const { return _nextDiv; }
  void SetNextDiv(bool value) { _nextDiv = value; }
  bool IsWaitingNextDiv() const { return _isWaitingNextDiv; }
  void SetIsWaitingNextDiv(bool value) { _isWaitingNextDiv = value; }

  // The character quads need rebuilding (progress moved); reading clears it.
  bool TakeMeshDirty();
  // One quad per character of `text`, in order (tags and line breaks included, drawn or not).
  void ModifyCharacters(std::span<CharQuad> quads);

  int characterNumber = 0;
  float animationTime = 0;
  const std::vector<DivInfo>& DivInfos() const { return _divInfos; }
  int CurrentDiv() const { return _currentDiv; }

  // The text's own rich-text tags, as code point ranges of text.
  static std::vector<DivInfo::Tag> FindRichTextTags(std::string_view text);

  // Rate of one property for character i of n at division progress p, with separation s.
  static float Rate(float p, int i, int n, float s);

 protected:
  void OnDisable() override { Stop(); }

 private:
  Sequence PlayOnce();
  Sequence PlayLoop(bool pingPong);
  bool BeginPlay();
  const TA2Animation& Templates() const;
  // Takes the division's animation template (and so how its characters stand before it plays).
  void UseTemplateOf(const DivInfo& div);
  void ApplyToCharacter(CharQuad& quad, float p, int i, int n) const;

  float m_progress = 1;
  bool m_isPlaying = false;
  bool _nextDiv = false;
  bool _isWaitingNextDiv = false;
  bool _meshDirty = false;
  std::string _orgRowString;
  int _maxDivNums = 0;
  int _currentDiv = 0;
  float _divWaitSec = 0, _divWaitTimer = 0;
  std::vector<DivInfo> _divInfos;
};

}  // namespace rw
