// Base64: bytes to and from base64 text (the standard alphabet, with padding), by libsodium.
#pragma once

#include <optional>
#include <string>

namespace rw {

std::string ToBase64(const std::string& bytes);
// Nullopt for text that is not base64.
std::optional<std::string> FromBase64(const std::string& text);

}  // namespace rw
