#include "race/BestRun.h"

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/SaveFiles.h"

namespace rw {

bool keepBestRun(SaveFiles& files, TrialRecords& records, int level, const CourseRecord& run,
                 GhostTrack ghost, const RunFile& inputs) {
  // From the look at the file to the ghost's write, another copy of the game saving a best
  // waits its turn: neither writes over what the other just saved.
  const auto turn = files.lock();
  records.merge(TrialRecords::load(files));
  if (!records.offer(level, run)) return false;
  // save() merges once more, so a better run saved in the meantime still wins.
  const bool saved = records.save(files);
  const CourseRecord* best = records.find(level);
  RW_ASSERT(best && best->time <= run.time, "a best never gets worse than a run it was offered");
  if (best->time != run.time) return false;
  if (!saved) return true;
  if (!ghost.samples.empty()) {
    ghost.level = level;
    ghost.time = run.time;
    const std::string name = GhostTrack::fileName(level);
    const std::string failure = files.write(name, ghost.encode());
    if (!failure.empty())
      logWarning("Could not save the ghost of the best run to " + files.describe(name) + ": " +
                 failure + ".");
  }
  RW_ASSERT(inputs.time == run.time, "a best run's file claims the best's time");
  const std::string name = RunFile::fileName(level);
  const std::string failure = files.write(name, inputs.encode());
  if (!failure.empty())
    logWarning("Could not save the best run's inputs to " + files.describe(name) + ": " + failure +
               ".");
  return true;
}

}  // namespace rw
