// AuthorRun: a course's author run as the game ships it, the near-best run that sets the
// course's medals (its time is the wake medal's): the run file (assets/author/LevelN.run,
// which any copy of the game verifies, the course test among them) and the ghost its
// replay made (LevelN.ghost, written by `courselab race LevelN.run LevelN.ghost`; the course
// test checks it is that replay's, byte for byte). Once a course's gold is won, the level
// selection offers racing the author's ghost instead of the best's (AuthorChoice), and the
// time trial replays this ghost (TimeTrial).
//
// An asset named "LevelN", made on first request by the factory the game installs
// (installAuthorRuns), which reads the two files from the game's data.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Asset.h"
#include "race/GhostTrack.h"
#include "race/RunFile.h"

namespace rw {

class Engine;

class AuthorRun : public Asset {
 public:
  AuthorRun(std::string name, RunFile run, GhostTrack ghost)
      : Asset(std::move(name)), run(std::move(run)), ghost(std::move(ghost)) {}

  static std::string assetName(int level) { return "Level" + std::to_string(level); }
  // The author run of `level` from `folder`; null, with the reason in `error`, when either
  // file is missing or damaged, or the ghost is not of the run (its course or its time).
  static std::shared_ptr<AuthorRun> read(const std::filesystem::path& folder, int level,
                                         std::string& error);

  RunFile run;
  GhostTrack ghost;
};

// Lets the engine's assets answer AuthorRun names from `folder` (the game's assets/author);
// a run that cannot be read is reported once and answered with nothing.
void installAuthorRuns(Engine& engine, std::filesystem::path folder);

namespace prefkeys {
// 1: the course's race replays the author's ghost (chosen on the level selection once the
// course's gold is won). Absent or 0: the best run's ghost, as the ghost switch says.
inline std::string raceAuthor(int level) { return "RaceAuthor" + std::to_string(level); }
}  // namespace prefkeys

}  // namespace rw
