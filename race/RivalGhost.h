// RivalGhost: someone else's run raced as a second ghost on a course (the world record's,
// downloaded from a world board and verified by this game before it is handed here), beside
// the player's own best's ghost or instead of it. It holds for every race of its course
// until a scene without a race is loaded (back at the front end), so "Race again" races the
// same rival. An engine service: the time trial reads it as its race starts.
//
// Depends on: core, the ghost track.
#pragma once

#include <optional>
#include <string>

#include "platform/core/Subsystem.h"
#include "race/GhostTrack.h"

namespace rw {

class Engine;

struct RivalRun {
  int level = -1;
  GhostTrack track;
  bool withBest = true;  // the player's own best's ghost is raced too
};

class RivalGhost : public Subsystem {
 public:
  explicit RivalGhost(Engine& engine) : engine_(engine) {}

  void race(RivalRun run) { run_ = std::move(run); }
  void clear() { run_.reset(); }
  // The rival of `level`, or none.
  const RivalRun* of(int level) const;

  void sceneLoaded() override;

 private:
  Engine& engine_;
  std::optional<RivalRun> run_;
};

// The engine's rival ghost, installed on first use.
RivalGhost& rivalGhost(Engine& engine);

}  // namespace rw
