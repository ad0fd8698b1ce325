// The log-in before every challenge, as a sequence the top menu nests in its own: log in with the
// saved name, then count the login in the account's "LoginNums" and ask for the run's ticket, and
// wait for both answers whatever their outcome. A failed log-in is only logged; the challenge starts
// anyway, as a local run.
#pragma once

#include <string>

#include "engine/Sequence.h"
#include "game/ranking/RankingAccount.h"

namespace rw {

class ChallengeLogin {
 public:
  explicit ChallengeLogin(RankingAccount& account) : _account(account) {}

  Sequence Run(std::string userName);
  bool LoggedIn() const { return _loggedIn; }

 private:
  RankingAccount& _account;
  bool _loggedIn = false;
};

}  // namespace rw
