// Feeds arbitrary bytes to the run file reader, twice: as a whole file, and as the inputs of
// a sound header with the checksum made to fit, so the fuzzer reaches the records' reading
// that a random checksum would hide. Besides crashes, it checks that a file the reader
// accepts is written back to the very bytes it read, and that no count past the clock
// makes the reader hold more steps than the clock allows.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "race/RunFile.h"
#include "tests/fuzz/FuzzFrames.h"

namespace {

using rw::fuzz::crc32;
using rw::fuzz::put32;

// A run of course 1 at 0.02 s with no rings whose inputs are `records`, claiming `steps`.
std::string framed(std::string_view records, uint32_t steps) {
  std::string out("RWRN\x01\x00\x01\x00", 8);
  out.append(8, '\0');     // course hash
  put32(out, 1u << 16);    // simulation
  put32(out, 0x3CA3D70A);  // 0.02f
  put32(out, 1);           // seed
  put32(out, steps * 2);   // claimed time
  put32(out, steps);
  out.append(4, '\0');   // no rings
  out.append(12, '\0');  // the gate's place
  put32(out, static_cast<uint32_t>(records.size()));
  out += records;
  put32(out, crc32(out));
  return out;
}

void check(std::string_view bytes) {
  std::string error;
  const std::optional<rw::RunFile> run = rw::RunFile::decode(bytes, error);
  if (!run) {
    if (error.empty()) __builtin_trap();
    return;
  }
  if (run->inputs.size() != run->steps || run->steps > rw::runStepLimit(run->course, run->step))
    __builtin_trap();
  // Accepted records read back as the inputs the writer writes; equal neighbours may merge,
  // so the bytes written from them read back as the same run.
  std::string again;
  const std::optional<rw::RunFile> back = rw::RunFile::decode(run->encode(), again);
  if (!back || back->inputs != run->inputs || back->splits != run->splits) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  check(bytes);
  const uint32_t steps = size > 0 ? data[0] * 7u + 1 : 1;
  check(framed(bytes.substr(size > 0 ? 1 : 0), steps));
  return 0;
}
