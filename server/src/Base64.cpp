// Base64: sodium_bin2base64 and sodium_base642bin with buffers sized for them.
#include "Base64.h"

#include <sodium.h>

namespace rw {

std::string ToBase64(const std::string& bytes) {
  // The length libsodium reports includes a closing NUL, so 3 bytes ask for 5 characters, of which
  // 4 are kept.
  std::string text(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  text.resize(text.size() - 1);  // the terminating NUL
  return text;
}

std::optional<std::string> FromBase64(const std::string& text) {
  // Four characters decode to at most 3 bytes; the extra 3 cover a remainder lost in the division.
  std::string bytes(text.size() / 4 * 3 + 3, '\0');
  size_t length = 0;
  const char* end = nullptr;
  // Given an end pointer, sodium_base642bin succeeds even when it stops early at a foreign
  // character, so only the comparison with the text's end rejects trailing junk.
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(), text.size(), nullptr,
                        &length, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size()) {
    return std::nullopt;
  }
  bytes.resize(length);
  return bytes;
}

}  // namespace rw
