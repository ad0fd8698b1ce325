// Labels a text element with a key of the text table and fills it in the saved language: on
// creation, and again on every enable after the first (so a language change shows on return).
#pragma once

#include <string>

#include "engine/Component.h"
#include "game/controller/Localize.h"

namespace rw {

class LocalizedText : public Component {
 public:
  explicit LocalizedText(std::string key = {}) : _key(std::move(key)) {}

  // Re-reads the text into the object's UI text and world text, whichever it has.
  void Renewal();
  const std::string& Key() const { return _key; }
  void SetKey(std::string key) { _key = std::move(key); }

 protected:
  void OnCreate() override {
    if (_rule.OnCreated()) Renewal();
  }
  void OnEnable() override {
    if (_rule.OnEnabled()) Renewal();
  }

 private:
  std::string _key;
  Localize::RenewalRule _rule;
};

}  // namespace rw
