/*
 * Computes CRC-32 a byte at a time from a table built at compile time, and uses it to seal and
 * verify text. appendChecksumLine hashes the text as it stands and adds the line;
 * checkChecksumLine splits that line off, checks its form and then hashes what precedes it.
 */
#include "platform/core/Crc32.h"

#include <array>

namespace rw {

namespace {

constexpr std::array<uint32_t, 256> makeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int bit = 0; bit < 8; ++bit) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kCrcTable = makeCrcTable();
constexpr std::string_view kHexDigits = "0123456789abcdef";
constexpr std::string_view kChecksumPrefix = "crc32 ";
constexpr std::size_t kChecksumDigits = 8;

}  // namespace

uint32_t crc32Update(uint32_t crc, std::string_view bytes) {
  // Undoes the inversion that ended the previous call, so a running checksum can be passed back
  // in; a start of 0 becomes all ones.
  uint32_t c = crc ^ 0xFFFFFFFFu;
  for (unsigned char b : bytes) c = kCrcTable[(c ^ b) & 0xFFu] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

uint32_t crc32(std::string_view bytes) { return crc32Update(0, bytes); }

std::string crc32Hex(uint32_t crc) {
  std::string out(kChecksumDigits, '0');
  for (std::size_t i = out.size(); i-- > 0; crc >>= 4) out[i] = kHexDigits[crc & 0xFu];
  return out;
}

// The text must already end in a newline, or checkChecksumLine will not recognise the added line
// as a line of its own.
void appendChecksumLine(std::string& text) {
  const std::string checksum = crc32Hex(crc32(text));
  text += kChecksumPrefix;
  text += checksum;
  text += '\n';
}

std::string checkChecksumLine(std::string_view text) {
  // The search starts before the final newline. In "a\ncrc32 xxxxxxxx\n", 17 characters, it starts
  // at index 15 and finds cut = 1, so last takes 17 - 1 - 2 = 14 characters: 6 of prefix and 8
  // digits.
  const std::size_t cut = text.empty() ? std::string_view::npos : text.rfind('\n', text.size() - 2);
  const std::string_view last = cut == std::string_view::npos
                                    ? std::string_view{}
                                    : text.substr(cut + 1, text.size() - cut - 2);
  const bool shaped =
      text.ends_with('\n') && last.size() == kChecksumPrefix.size() + kChecksumDigits &&
      last.starts_with(kChecksumPrefix) &&
      last.find_first_not_of(kHexDigits, kChecksumPrefix.size()) == std::string_view::npos;
  if (!shaped) return "is truncated or damaged: its last line is not a checksum line";
  if (last.substr(kChecksumPrefix.size()) != crc32Hex(crc32(text.substr(0, cut + 1))))
    return "is damaged: its checksum does not match its contents";
  return {};
}

}  // namespace rw
