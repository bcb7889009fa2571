// RunVerdict: what replaying a run file found, as the board keeps it. The replay itself
// runs in a worker process, which answers with the verifier's one JSON line
// (`{"course", "claimed", "time", "rings", "splits", "valid", "reason"}`); this is that
// line read back, with times in whole milliseconds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rw::board {

struct RunVerdict {
  bool valid = false;
  int course = 0;
  int64_t claimedMs = 0;
  int64_t timeMs = 0;  // the time the inputs really give (0 when the run never finished)
  int rings = 0;
  std::string splits;  // the ring splits as a JSON array, seconds
  std::string reason;  // why the run is invalid; empty for a valid run
};

// Seconds (as the verifier prints them, to the hundredth) to whole milliseconds.
int64_t secondsToMs(double seconds);

// The verdict in a verifier's JSON line, or nothing when the line is not one.
std::optional<RunVerdict> parseVerdict(std::string_view line);

// A verdict for a run the workers could not replay at all (its worker crashed or hung).
RunVerdict unreplayable(std::string reason);

}  // namespace rw::board
