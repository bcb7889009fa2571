// AuthorLine: the search for a course's author run, a near-best line, on the craft model.
//
// First a line follower with a handful of numbers per mark (where to cross the ring, a point
// to pass on the way to it, how early to turn for the next one, the speed to cross at and how
// far out to brake for it) is tuned, mark by mark and then as a whole, by a random local
// search from the plain line; then the steps it drove are refined
// one stretch at a time (a turn, a brake, the throttle moved, lengthened or cut), each
// change raced on in the model from the step it changes, kept when the run finishes sooner
// and touches nothing. The track found is raced in the engine before it is believed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "CraftModel.h"
#include "race/DriveInput.h"

namespace rw::courselab {

// How to take one mark (a ring of the quota, or the gate last).
struct MarkPlan {
  float lateral = 0;    // metres right of the mark's centre to cross it at
  float turnIn = 0;     // within this many metres of the crossing, steer for the next mark
  float speed = 25.2f;  // the most speed to cross it with
  float brakeFrom = 0;  // metres out at which to brake down to that speed
  // A point to pass on the way from the mark before, as a channel's mouth or the far side of
  // a rock: a share of the straight line between the two crossings, and metres to its right.
  bool via = false;
  float viaShare = 0.5f;
  float viaRight = 0;
};
using LinePlan = std::vector<MarkPlan>;

// One physics step's input, from the release on: the W key, the brake button, a turn key.
struct StepInput {
  bool throttle = true;
  bool brake = false;
  int8_t turn = 0;  // 1 right (D), -1 left (A), 0 none
  bool operator==(const StepInput&) const = default;
  DriveInput drive() const;
};
using InputTrack = std::vector<StepInput>;

struct ModelRun {
  bool finished = false;  // at the gate with the quota, touching nothing on the way
  int32_t touches = 0;
  int64_t steps = 0;
  int32_t rings = 0;
  int32_t trouble = -1;  // the mark it was racing for when it first touched, or stopped short
  // Lower is better: the steps of a clean finish, less the part of the last step already
  // past the gate; each step touching something costs far more than any step driven, and a
  // run that did not reach the gate more again, by how far it got.
  double score = 0;
};

struct SearchSettings {
  uint64_t seed = 1;
  int planTries = 20000;    // line-follower variations
  int trackTries = 200000;  // step-track changes
  int64_t maxSteps = 0;     // 0: the course's clock
};

struct SearchResult {
  LinePlan plan;
  InputTrack track;  // the steps to the finish
  ModelRun run;
};

// The follower's input for state `s`.
StepInput followPlan(const CraftModel& model, const LinePlan& plan, const CraftState& s);
// Races the plan in the model; `track`, when given, gets the steps it drove.
ModelRun runPlan(const CraftModel& model, const LinePlan& plan, int64_t maxSteps,
                 InputTrack* track = nullptr);
// Races the track in the model (past its end, the last input is held).
ModelRun runTrack(const CraftModel& model, const InputTrack& track, int64_t maxSteps);

// `progress` hears each improvement: the stage ("plan" or "track") and the run.
SearchResult searchAuthorLine(const CraftModel& model, const SearchSettings& settings,
                              const std::function<void(const char*, const ModelRun&)>& progress);

// Plays a track to the craft from the release on (the steps before it drive nothing).
class TrackDrive final : public DriveInputSource {
 public:
  explicit TrackDrive(InputTrack track) : track_(std::move(track)) {}
  DriveInput sample(const JetSkiControls& craft) override;

 private:
  InputTrack track_;
  size_t next_ = 0;
};

}  // namespace rw::courselab
