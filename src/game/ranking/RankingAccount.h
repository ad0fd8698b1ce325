// The player's ranking account on this device: the password it signs up and logs in with (the
// build's register_pass setting followed by a random secret made once per installation, kept in the
// preference store beside the save record, never logged or shown), sign-up, log-in and the login count.
#pragma once

#include <optional>
#include <string>

#include "backend/ParseClient.h"
#include "game/controller/SaveStore.h"

namespace rw {

class RankingAccount {
 public:
  static constexpr const char* kSecretKey = "AccountSecret";
  static constexpr const char* kUserLoginNum = "LoginNums";
  static constexpr size_t kSecretBytes = 24;

  RankingAccount(ParseClient& client, SaveStore& store, std::string registerPass);

  void SignUpAsync(const std::string& userName, ParseClient::SaveCallback callback);
  void LogInAsync(const std::string& userName, ParseClient::SaveCallback callback);
  // After a log-in: counts it in the current user's "LoginNums" and saves the user. False (nothing
  // sent) when no user is logged in.
  bool CountLoginAsync(ParseClient::SaveCallback callback);

  ParseClient& Client() { return _client; }
  // The logged-in account's name as the backend spells it; nullopt when nobody is logged in.
  std::optional<std::string> CurrentUserName();

  // "LoginNums" after one more login: the stored decimal count plus one, "1" when absent or unreadable.
  static std::string NextLoginNums(const ParseObject& user);

 private:
  // Made and stored on first use; the same text afterwards.
  std::string Password();
  static std::string NewSecret();

  ParseClient& _client;
  SaveStore& _store;
  std::string _registerPass;
};

}  // namespace rw
