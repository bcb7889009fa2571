// Feeds arbitrary bytes to the preference file reader, twice: as a whole file, and as the
// lines between a correct header and checksum so the fuzzer also reaches the key and value
// parsing that a random checksum would hide. Besides crashes, it checks that whatever the
// reader accepts is written back in a form that reads as the same values.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/core/PreferenceStore.h"

namespace {

// Bit-by-bit CRC-32 (IEEE), kept apart from the store's own table-driven one.
uint32_t crc32(std::string_view bytes) {
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    c ^= b;
    for (int bit = 0; bit < 8; ++bit) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

std::string framed(std::string_view lines) {
  std::string text = "ringwake-prefs 1\n";
  text += lines;
  char checksum[16];
  std::snprintf(checksum, sizeof checksum, "%08x", crc32(text));
  return text + "crc32 " + checksum + "\n";
}

void checkParse(std::string_view text) {
  const rw::PreferenceStore::ParseResult parsed = rw::PreferenceStore::parse(text);
  if (!parsed.ok()) {
    if (!parsed.values.empty()) __builtin_trap();
    return;
  }
  const rw::PreferenceStore::ParseResult again =
      rw::PreferenceStore::parse(rw::PreferenceStore::serialize(parsed.values));
  if (!again.ok() || again.values != parsed.values) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  checkParse(bytes);
  checkParse(framed(bytes));
  return 0;
}
