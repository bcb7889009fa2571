// What the fuzzers need to wrap their bytes in a file's own frame: a CRC-32 worked out bit by
// bit (IEEE), kept apart from the game's own table-driven one, little-endian fields, and the
// frame of the game's saved text files.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace rw::fuzz {

inline uint32_t crc32(std::string_view bytes) {
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    c ^= b;
    for (int bit = 0; bit < 8; ++bit) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

inline void put16(std::string& out, uint16_t v) {
  for (int i = 0; i < 2; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

inline void put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// `lines` between a text file's first line (`header`, without its line end) and the checksum
// line "crc32 <eight hex digits>" of every byte before it.
inline std::string framedText(std::string_view header, std::string_view lines) {
  std::string text(header);
  text += '\n';
  text += lines;
  char checksum[16];
  std::snprintf(checksum, sizeof checksum, "%08x", crc32(text));
  return text + "crc32 " + checksum + "\n";
}

}  // namespace rw::fuzz
