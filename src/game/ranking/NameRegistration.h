// Registering the player's ranking name, as the name dialog drives it: too long, control or format
// characters, only spaces, characters the faces cannot draw, or the unregistered placeholder are
// refused at once; otherwise the
// account is created, and a taken or forbidden name, a network failure or success comes back on the
// main thread. A name taken by this installation's own account (its save record lost the name) is
// logged in to and counts as registered. Only success stores the name in the save data.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/controller/SaveSystem.h"
#include "game/ranking/RankingAccount.h"

namespace rw {

class NameRegistration {
 public:
  enum class Outcome { TooLong, BadCharacters, UndrawableCharacters, Connecting, UsedName, NetworkError, Registered };

  NameRegistration(RankingAccount& account, SaveSystem& save);
  NameRegistration(const NameRegistration&) = delete;
  NameRegistration& operator=(const NameRegistration&) = delete;

  // The register button is usable exactly while the input is not empty.
  static bool CanSend(const std::string& input) { return !input.empty(); }
  // TooLong, BadCharacters, UndrawableCharacters or UsedName (nothing sent), or Connecting, after which onAnswer gets the
  // final outcome.
  Outcome Register(const std::string& input, std::function<void(Outcome)> onAnswer);
  // The text key of the notice that tells the player an outcome.
  static const char* NoticeKey(Outcome outcome);

 private:
  // The account is this installation's: a forbidden name is still refused, any other is saved.
  void Finish(const std::string& input, const std::function<void(Outcome)>& onAnswer);

  RankingAccount& _account;
  SaveSystem& _save;
  std::shared_ptr<NameRegistration*> _alive = std::make_shared<NameRegistration*>(this);
};

}  // namespace rw
