// CRC-32 (IEEE 802.3, reflected, polynomial 0xEDB88320: the one zlib computes), the
// checksum the game's saved files carry so a truncated or damaged file is caught.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rw {

uint32_t crc32(std::string_view bytes);
// Continues a checksum over more bytes: crc32(a + b) == crc32Update(crc32(a), b).
uint32_t crc32Update(uint32_t crc, std::string_view bytes);
// Eight lowercase hex digits, as the text files write it.
std::string crc32Hex(uint32_t crc);

// The game's saved text files end in a checksum line, "crc32 <eight hex digits>\n", the
// CRC-32 of every byte before it, so a truncated or damaged file is caught.
// Appends that line for the text so far.
void appendChecksumLine(std::string& text);
// Empty when `text` ends in a checksum line that matches what comes before it; otherwise
// what is wrong, worded to follow the file's name ("is damaged: ...").
std::string checkChecksumLine(std::string_view text);

}  // namespace rw
