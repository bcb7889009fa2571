// BestRun: how a finished run becomes the course's best on disk. The best times
// (TrialRecords), the best run's ghost (GhostTrack) and its inputs (RunFile) are three files,
// written one after the other; the records are the authority and the ghost and the run file
// carry the time of their run, so that whatever stops the game between the writes (a kill, a
// disk with room for only one) leaves a best whose ghost or run file is told apart by its
// time, never one taken for a run it does not belong to.
//
// Depends on: core (the saved files), the records and the ghost track.
#pragma once

#include <cstdint>

#include "race/GhostTrack.h"
#include "race/RunFile.h"
#include "race/TrialRecords.h"

namespace rw {

class SaveFiles;

// Offers the finished run `run` of `level` to `records`, after taking in what the records
// file holds now (another copy of the game may have saved a better run since `records` were
// read). When the run is the new best, writes the records, then `ghost` with the run's time,
// the ghost only once the records hold the run and while it is still their best, and then
// `inputs`, the run file. True when the run is the course's best; `records` hold the merged
// bests in any case.
bool keepBestRun(SaveFiles& files, TrialRecords& records, int level, const CourseRecord& run,
                 GhostTrack ghost, const RunFile& inputs);

}  // namespace rw
