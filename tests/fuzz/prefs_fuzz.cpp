// Feeds arbitrary bytes to the preference file reader, twice: as a whole file, and as the
// lines between a correct header and checksum so the fuzzer also reaches the key and value
// parsing that a random checksum would hide. Besides crashes, it checks that whatever the
// reader accepts is written back in a form that reads as the same values.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/PreferenceStore.h"
#include "tests/fuzz/FuzzFrames.h"

namespace {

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
  checkParse(rw::fuzz::framedText("ringwake-prefs 1", bytes));
  return 0;
}
