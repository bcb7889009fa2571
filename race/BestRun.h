// BestRun: how a finished run becomes the course's best on disk. The best times
// (TrialRecords) and the best run's ghost (GhostTrack) are two files, written one after the
// other; the records are the authority and the ghost carries the time of its run, so that
// whatever stops the game between the two writes (a kill, a disk with room for only one)
// leaves a best whose ghost is dropped for not matching, never one replayed for a run it
// does not belong to.
//
// Depends on: core (the saved files), the records and the ghost track.
#pragma once

#include <cstdint>

#include "race/GhostTrack.h"
#include "race/TrialRecords.h"

namespace rw {

class SaveFiles;

// Offers the finished run `run` of `level` to `records`, after taking in what the records
// file holds now (another copy of the game may have saved a better run since `records` were
// read). When the run is the new best, writes the records, then `ghost` with the run's time,
// the ghost only once the records hold the run and while it is still their best. True when
// the run is the course's best; `records` hold the merged bests in any case.
bool keepBestRun(SaveFiles& files, TrialRecords& records, int level, const CourseRecord& run,
                 GhostTrack ghost);

}  // namespace rw
