#include "board/WorkerReplay.h"

#include <memory>
#include <string_view>

#include "app/RunVerifier.h"
#include "platform/core/Engine.h"
#include "race/CourseTable.h"
#include "race/RunFile.h"

namespace rw::board {
namespace {

// The worker's one engine and its verifier, kept from the first run to the last.
struct Replays {
  std::unique_ptr<Engine> engine;
  std::unique_ptr<app::RunVerifier> verifier;
};
Replays& replays() {
  static Replays r;
  return r;
}

}  // namespace

static_assert(BoardLimits{}.maxBody >= RunFile::kMaxBytes,
              "the board takes every run file the game can write");

std::variant<RunHeader, RunRefusal> readRunHeader(std::string_view file) {
  if (file.substr(0, 4) != "RWRN") {
    return RunRefusal{400, "not_a_run", "The body is not a run file."};
  }
  std::string error;
  const auto run = RunFile::decode(file, error);
  if (!run) return RunRefusal{422, "bad_run", "The run file " + error + "."};
  // The run without what it claims: its inputs and what they were played on.
  RunFile same = *run;
  same.seed = 0;
  same.time = 0;
  same.splits.clear();
  same.ringPlaces.clear();
  same.gatePlace = {};
  return RunHeader{run->course, int64_t{run->time} * 10, same.encode()};
}

int boardCourseCount() { return kCourseCount; }

std::string prepareReplays() {
  std::string error;
  replays().engine = app::headlessVerifierEngine(error);
  if (!replays().engine) return error.empty() ? "the game's engine could not be set up" : error;
  replays().verifier = std::make_unique<app::RunVerifier>(*replays().engine);
  return {};
}

std::string replayRunFile(std::string_view file) { return replays().verifier->verify(file).line(); }

}  // namespace rw::board
