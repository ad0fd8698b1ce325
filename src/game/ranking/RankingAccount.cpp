// The device secret and the account requests.
#include "game/ranking/RankingAccount.h"

#include <charconv>
#include <random>

namespace rw {

// Gives sign-up and log-in the same password, put together from _registerPass and a secret kept in
// the store, so a name signed up here can be logged in to later. Both requests go to the client
// with the caller's callback. After a log-in, the count is raised in the client's current user,
// and that user is then saved.
RankingAccount::RankingAccount(ParseClient& client, SaveStore& store, std::string registerPass)
    : _client(client), _store(store), _registerPass(std::move(registerPass)) {}

std::string RankingAccount::NewSecret() {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string secret;
  secret.reserve(kSecretBytes * 2);
  std::random_device device;  // the kernel's random source on Linux
  // The 24 bytes become 48 hex digits, high half first: byte 0x3f gives "3f".
  for (size_t i = 0; i < kSecretBytes; ++i) {
    const unsigned byte = device() & 0xff;
    secret.push_back(kHex[byte >> 4]);
    secret.push_back(kHex[byte & 15]);
  }
  return secret;
}

std::string RankingAccount::Password() {
  std::optional<std::string> secret = _store.LoadRecord(kSecretKey);
  if (!secret || secret->empty()) {
    secret = NewSecret();
    // Stored for later calls: an account signed up with a secret that was not kept could not be
    // logged in to again.
    _store.SaveRecord(kSecretKey, *secret);
  }
  return _registerPass + *secret;
}

void RankingAccount::SignUpAsync(const std::string& userName, ParseClient::SaveCallback callback) {
  _client.SignUpAsync(userName, Password(), nlohmann::json::object(), std::move(callback));
}

void RankingAccount::LogInAsync(const std::string& userName, ParseClient::SaveCallback callback) {
  _client.LogInAsync(userName, Password(), std::move(callback));
}

bool RankingAccount::CountLoginAsync(ParseClient::SaveCallback callback) {
  ParseObject* user = _client.CurrentUser();
  if (!user) return false;
  user->Set(kUserLoginNum, NextLoginNums(*user));
  _client.SaveCurrentUserAsync(std::move(callback));
  return true;
}

std::optional<std::string> RankingAccount::CurrentUserName() {
  const ParseObject* user = _client.CurrentUser();
  return user ? user->GetString("username") : std::nullopt;
}

std::string RankingAccount::NextLoginNums(const ParseObject& user) {
  const std::optional<std::string> stored = user.GetString(kUserLoginNum);
  long long count = 0;
  if (stored) {
    const char* end = stored->data() + stored->size();
    const auto [ptr, ec] = std::from_chars(stored->data(), end, count);
    // from_chars reports success even when it stops early: "12x" leaves count at 12 with ptr short
    // of the end, so it is reset and the result is "1", while "12" gives "13".
    if (ec != std::errc() || ptr != end || count < 0) count = 0;
  }
  return std::to_string(count + 1);
}

}  // namespace rw
