// The sign-up answer and what it means for the saved name.
#include "game/ranking/NameRegistration.h"

#include "engine/Log.h"
#include "names/NameRules.h"

namespace rw {

NameRegistration::NameRegistration(RankingAccount& account, SaveSystem& save) : _account(account), _save(save) {}

NameRegistration::Outcome NameRegistration::Register(const std::string& input, std::function<void(Outcome)> onAnswer) {
  if (NameRules::IsTooLong(input)) return Outcome::TooLong;
  if (NameRules::HasBadCharacters(input)) return Outcome::BadCharacters;
  if (NameRules::HasUndrawableCharacters(input)) return Outcome::UndrawableCharacters;
  // The placeholder would leave the player looking unregistered, asked again at every challenge.
  if (input == SaveData::kDefaultUserName) return Outcome::UsedName;
  std::weak_ptr<NameRegistration*> alive = _alive;
  _account.SignUpAsync(input, [alive, input, onAnswer = std::move(onAnswer)](const std::optional<BackendError>& error) {
    const auto self = alive.lock();
    if (!self) return;
    if (!error) {
      Log::Info("新規登録に成功");
      return (*self)->Finish(input, onAnswer);
    }
    Log::Info("新規登録に失敗: " + error->message);
    if (!error->IsDuplicateName()) {
      if (onAnswer) onAnswer(Outcome::NetworkError);
      return;
    }
    // Taken may mean taken by this installation: a save record that lost its name must not lock
    // the player out of their own account. Only this installation's password logs in to it.
    (*self)->_account.LogInAsync(input, [alive, input, onAnswer](const std::optional<BackendError>& loginError) {
      const auto self = alive.lock();
      if (!self) return;
      if (loginError) {
        if (onAnswer) onAnswer(Outcome::UsedName);
        return;
      }
      // The backend's spelling: names are unique without regard to case.
      const std::string name = (*self)->_account.CurrentUserName().value_or(input);
      Log::Info("The name " + name + " is this installation's own account; it is used again.");
      (*self)->Finish(name, onAnswer);
    });
  });
  return Outcome::Connecting;
}

void NameRegistration::Finish(const std::string& input, const std::function<void(Outcome)>& onAnswer) {
  // The account stays on the backend; a forbidden name is told apart from a taken one by nobody.
  Outcome outcome = Outcome::UsedName;
  if (!NameRules::CheckNGName(input)) {
    outcome = Outcome::Registered;
    _save.SetUserName(input);
    _save.SaveCurrentData();
  }
  if (onAnswer) onAnswer(outcome);
}

const char* NameRegistration::NoticeKey(Outcome outcome) {
  switch (outcome) {
    case Outcome::TooLong: return "Text_NameRegisterdTooLong";
    case Outcome::BadCharacters: return "Text_NameRegisterdBadChar";
    case Outcome::UndrawableCharacters: return "Text_NameRegisterdUndrawableChar";
    case Outcome::Connecting: return "Text_ConnectingServer";
    case Outcome::UsedName: return "Text_NameRegisterdAlready";
    case Outcome::NetworkError: return "Text_NetWorkError";
    case Outcome::Registered: break;
  }
  return "Text_SuccessRegister";
}

}  // namespace rw
