// The sign-up answer and what it means for the saved name.
#include "game/ranking/NameRegistration.h"

#include "engine/Log.h"
#include "game/ranking/NameCheck.h"

namespace rw {

NameRegistration::NameRegistration(RankingAccount& account, SaveSystem& save) : _account(account), _save(save) {}

NameRegistration::Outcome NameRegistration::Register(const std::string& input, std::function<void(Outcome)> onAnswer) {
  if (NameCheck::IsTooLong(input)) return Outcome::TooLong;
  std::weak_ptr<NameRegistration*> alive = _alive;
  _account.SignUpAsync(input, [alive, input, onAnswer = std::move(onAnswer)](const std::optional<BackendError>& error) {
    const auto self = alive.lock();
    if (!self) return;
    Outcome outcome = Outcome::Registered;
    if (error) {
      Log::Info("新規登録に失敗: " + error->message);
      outcome = error->IsDuplicateName() ? Outcome::UsedName : Outcome::NetworkError;
    } else {
      Log::Info("新規登録に成功");
      // The account stays on the backend; a forbidden name is told apart from a taken one by nobody.
      if (NameCheck::CheckNGName(input)) {
        outcome = Outcome::UsedName;
      } else {
        (*self)->_save.SetUserName(input);
        (*self)->_save.SaveCurrentData();
      }
    }
    if (onAnswer) onAnswer(outcome);
  });
  return Outcome::Connecting;
}

const char* NameRegistration::NoticeKey(Outcome outcome) {
  switch (outcome) {
    case Outcome::TooLong: return "Text_NameRegisterdTooLong";
    case Outcome::Connecting: return "Text_ConnectingServer";
    case Outcome::UsedName: return "Text_NameRegisterdAlready";
    case Outcome::NetworkError: return "Text_NetWorkError";
    case Outcome::Registered: break;
  }
  return "Text_SuccessRegister";
}

}  // namespace rw
