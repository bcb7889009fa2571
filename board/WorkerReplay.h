// WorkerReplay: the board's use of the game's own run verifier. A worker process replays run
// files on one headless engine, set up on the first run and kept for every later one; the
// server reads a file's header (course, claimed time, versions) before it queues the run.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "board/BoardServer.h"

namespace rw::board {

// Sets up this process's engine for replays: empty when it could, else why not.
std::string prepareReplays();

// The verifier's JSON line for `file`, replayed on this process's engine.
std::string replayRunFile(std::string_view file);

// What the header of `file` says, or why the run is refused before any replay.
std::variant<RunHeader, RunRefusal> readRunHeader(std::string_view file);

// The courses that have boards: 0 to this - 1, as run files and the game number them.
int boardCourseCount();

}  // namespace rw::board
