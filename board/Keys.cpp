/*
 * Makes players' keys, checks the shape of keys sent in, and hashes them for storage and lookup.
 * Both OpenSSL calls throw on failure, so a weak key or an empty hash is never returned.
 */
#include "board/Keys.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <stdexcept>

namespace rw::board {
namespace {

constexpr char kBase64Url[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Has to accept exactly the characters of kBase64Url, or fresh keys would be refused.
bool isBase64Url(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_';
}

}  // namespace

std::string makePlayerKey() {
  std::array<unsigned char, 33> bytes{};  // 32 random bytes and one zero to round the groups
  if (RAND_bytes(bytes.data(), 32) != 1) {
    throw std::runtime_error("the random generator gave no bytes for a key");
  }
  std::string key(kKeyPrefix);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // Three bytes form 24 bits, cut into four 6-bit digits from the top. The 33 bytes give 44
    // characters, which with the prefix make 48; the resize drops the last.
    const unsigned group = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    for (int shift = 18; shift >= 0; shift -= 6) key += kBase64Url[(group >> shift) & 63];
  }
  key.resize(kKeyLength);  // 32 bytes are 43 characters; the last holds only padding bits
  return key;
}

bool looksLikeKey(std::string_view text) {
  if (text.size() != kKeyLength || text.substr(0, kKeyPrefix.size()) != kKeyPrefix) return false;
  for (const char c : text.substr(kKeyPrefix.size())) {
    if (!isBase64Url(c)) return false;
  }
  return true;
}

std::string sha256Hex(std::string_view bytes) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 failed");
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    // High half first: the byte 175 becomes "af".
    hex += kDigits[digest[i] >> 4];
    hex += kDigits[digest[i] & 15];
  }
  return hex;
}

}  // namespace rw::board
