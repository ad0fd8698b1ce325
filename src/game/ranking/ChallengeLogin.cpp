// The log-in and login-count steps.
#include "game/ranking/ChallengeLogin.h"

#include <memory>

#include "engine/Log.h"
#include "game/ranking/RunTicketRequest.h"

namespace rw {

// Waits by checking shared answer records once a frame: the log-in has to succeed before the
// ticket request and the login count go out together.
Sequence ChallengeLogin::Run(std::string userName) {
  _loggedIn = false;
  struct Answer {
    bool answered = false;
    std::optional<BackendError> error;
  };
  // The callback shares ownership of the record, so an answer can still be written after the
  // sequence is gone.
  auto login = std::make_shared<Answer>();
  _account.LogInAsync(userName, [login](const std::optional<BackendError>& error) {
    login->error = error;
    login->answered = true;
  });
  while (!login->answered) co_await NextFrame{};
  if (login->error) {
    Log::Warning("LoginError: " + login->error->message);
    co_return;
  }
  Log::Info("ログイン成功: " + userName);
  _loggedIn = true;

  // The ticket goes out beside the count: both are answered in the same frame.
  auto ticket = std::make_shared<Answer>();
  // A request that reports it was not sent counts as answered, or the wait below would never end.
  ticket->answered = !RunTicketRequest::SendAsync(_account.Client(), [ticket] { ticket->answered = true; });
  auto count = std::make_shared<Answer>();
  count->answered = !_account.CountLoginAsync([count](const std::optional<BackendError>&) { count->answered = true; });
  while (!count->answered || !ticket->answered) co_await NextFrame{};
}

}  // namespace rw
