// Credentials: password hashes (Argon2id), session tokens and object ids, all from libsodium.
#pragma once

#include <string>
#include <string_view>

namespace rw {

class Credentials {
public:
  enum class HashCost { Interactive, Minimal };  // Minimal is for test suites only

  // Initialises libsodium; throws when it cannot.
  static void Init();

  static std::string HashPassword(std::string_view password, HashCost cost);
  static bool VerifyPassword(const std::string& hash, std::string_view password);
  // Spends the time a verification takes, so an unknown name answers as slowly as a wrong password.
  static void VerifyNothing(std::string_view password, HashCost cost);

  static std::string NewSessionToken();                   // "r:" and 128 random bits in hex
  static std::string HashToken(std::string_view token);  // SHA-256 in hex; only this is stored
  static std::string NewObjectId();                       // 14 letters and digits, newest last

  static bool SameText(std::string_view a, std::string_view b);  // constant time for equal lengths
};

}  // namespace rw
