// Keys: a player's secret key and the hashes the board keeps instead of secrets.
//
// A key is "rwk_" and 43 characters of base64url: 32 bytes from OpenSSL's random
// generator, shown to the player once when the player is made. The store keeps only its
// SHA-256; a key has 256 bits of chance in it, so no salt or slow hash is needed to keep
// a stolen table from giving keys away, and a lookup by hash finds the player directly.
#pragma once

#include <string>
#include <string_view>

namespace rw::board {

inline constexpr std::string_view kKeyPrefix = "rwk_";
inline constexpr size_t kKeyLength = 4 + 43;

// A fresh key. Throws std::runtime_error when the random generator cannot give bytes.
std::string makePlayerKey();

// True for text shaped like a key: the prefix, the length, base64url characters only.
// Anything else is refused before it is hashed or looked up.
bool looksLikeKey(std::string_view text);

// Lower-case hexadecimal SHA-256 of `bytes`.
std::string sha256Hex(std::string_view bytes);

}  // namespace rw::board
