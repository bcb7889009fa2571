// RunVerifier: plays run files again on an engine of the game and says whether each gives
// what it claims. A run is valid when its inputs, replayed from the release on the course it
// names, bring the craft through the gate with the course's ring quota at its last step, to
// the claimed time and splits to the hundredth, and past every ring and the gate at the very
// places the file says (a copy of the game that simulated differently would be caught here).
//
// Before anything is replayed a file is refused (`Outcome::Refused`) when it cannot be read
// (damaged, made up, too large, longer than its course's clock: RunFile::decode), when it was
// recorded by another simulation, and, once the course is laid out, when the course's data
// is not what the run was played on. Replaying stops at the run's last step or at the
// course's clock, whichever comes first; changed inputs give the time they really give, so
// tampering never pays.
//
// One engine serves run after run: each verify loads the race afresh and leaves the engine's
// preferences, saved files, physics step, random seed and the race statics as they were
// (the race it replayed stays loaded). The engine is the game's, set up as the executable
// sets it up (setUpEngine); `ringwake --verify` and the board's workers make one with
// `headless()`, the web page lends its own.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rw {
class Engine;
}

namespace rw::app {

struct RunVerdict {
  enum class Outcome { Valid, Invalid, Refused };
  Outcome outcome = Outcome::Refused;
  int course = -1;                 // -1 when the file names no course that could be read
  std::optional<int32_t> claimed;  // hundredths, as the file claims
  std::optional<int32_t> time;     // hundredths the replay gave, once it reached the gate
  int32_t rings = 0;               // passed in the replay
  std::vector<int32_t> splits;     // hundredths, in the replay
  std::string reason;              // empty for a valid run
  // Seconds of racing the replay simulated, for the figures.
  double raceSeconds = 0;
  // The ghost of a valid run, made by the replay (a GhostTrack file); empty otherwise.
  std::string ghost;

  bool valid() const { return outcome == Outcome::Valid; }
  // 0 valid, 1 invalid, 2 refused unplayed.
  int exitStatus() const;
  // {"course", "claimed", "time", "rings", "splits", "valid", "reason"}, times in seconds.
  std::string line() const;
};

class RunVerifier {
 public:
  explicit RunVerifier(Engine& engine) : engine_(engine) {}
  RunVerdict verify(std::string_view bytes);

 private:
  Engine& engine_;
};

// The game's engine set up headless for verifying (no window, sound or saved progress);
// null with the reason in `error` when the game's data cannot be found.
std::unique_ptr<Engine> headlessVerifierEngine(std::string& error);

}  // namespace rw::app
