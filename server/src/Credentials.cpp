// Credentials: Argon2id through crypto_pwhash_str, with a cap on concurrent hashes to bound memory.
#include "Credentials.h"

#include <sodium.h>

#include <ctime>
#include <mutex>
#include <semaphore>
#include <stdexcept>

namespace rw {

namespace {

// Each interactive hash takes 64 MiB; a few at a time keep a burst of sign-ups from exhausting memory.
std::counting_semaphore<64> s_hashSlots(4);

struct HashSlot {
  HashSlot() { s_hashSlots.acquire(); }
  ~HashSlot() { s_hashSlots.release(); }
};

std::string ToHex(const unsigned char* bytes, size_t length) {
  std::string hex(length * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), bytes, length);
  hex.pop_back();
  return hex;
}

}  // namespace

void Credentials::Init() {
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
}

std::string Credentials::HashPassword(std::string_view password, HashCost cost) {
  const unsigned long long ops =
      cost == HashCost::Interactive ? crypto_pwhash_OPSLIMIT_INTERACTIVE : crypto_pwhash_OPSLIMIT_MIN;
  const size_t mem =
      cost == HashCost::Interactive ? crypto_pwhash_MEMLIMIT_INTERACTIVE : crypto_pwhash_MEMLIMIT_MIN;
  char hash[crypto_pwhash_STRBYTES];
  HashSlot slot;
  if (crypto_pwhash_str_alg(hash, password.data(), password.size(), ops, mem, crypto_pwhash_ALG_ARGON2ID13) != 0) {
    throw std::runtime_error("out of memory while hashing a password");
  }
  return hash;
}

bool Credentials::VerifyPassword(const std::string& hash, std::string_view password) {
  HashSlot slot;
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

void Credentials::VerifyNothing(std::string_view password, HashCost cost) {
  static std::once_flag once;
  static std::string dummy[2];
  std::call_once(once, [] {
    dummy[0] = HashPassword("not a password", HashCost::Interactive);
    dummy[1] = HashPassword("not a password", HashCost::Minimal);
  });
  VerifyPassword(dummy[cost == HashCost::Interactive ? 0 : 1], password);
}

std::string Credentials::NewSessionToken() {
  unsigned char bytes[16];
  randombytes_buf(bytes, sizeof bytes);
  return "r:" + ToHex(bytes, sizeof bytes);
}

std::string Credentials::HashToken(std::string_view token) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(token.data()), token.size());
  return ToHex(digest, sizeof digest);
}

std::string Credentials::NewObjectId() {
  static constexpr char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  static constexpr int kTimeChars = 6;
  static constexpr int kRandomChars = 8;
  // Six characters of the time in seconds (in alphabet order, so new ids sort last) keep index
  // inserts on the newest pages; eight random ones keep ids unique and unguessable.
  std::string id(kTimeChars + kRandomChars, '0');
  auto seconds = static_cast<std::uint64_t>(std::time(nullptr));
  for (int i = kTimeChars - 1; i >= 0; --i) {
    id[static_cast<size_t>(i)] = kAlphabet[seconds % 62];
    seconds /= 62;
  }
  for (int i = kTimeChars; i < kTimeChars + kRandomChars; ++i) {
    id[static_cast<size_t>(i)] = kAlphabet[randombytes_uniform(sizeof kAlphabet - 1)];
  }
  return id;
}

bool Credentials::SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  return a.empty() || sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace rw
