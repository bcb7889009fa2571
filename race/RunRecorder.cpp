/*
 * Counts a race in physics steps, with the length of the input list as the step counter. Each
 * sample first books what the previous step brought about, then fetches the new input and appends
 * it while the run is open. runFile turns the noted steps into times, and RunReplay hands such a
 * list back in order.
 */
#include "race/RunRecorder.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "race/CourseFingerprint.h"
#include "race/JetSkiControls.h"
#include "race/TrialRecords.h"

namespace rw {

uint32_t RunRecorder::simulationVersion() {
  // Revision 1 with a library value of 5 gives 0x00010005; the 16-bit cast keeps the library's
  // number out of the revision's half.
  return (static_cast<uint32_t>(kSimulationRevision) << 16) |
         static_cast<uint16_t>(PhysicsWorld::libraryVersion());
}

RunRecorder::RunRecorder(std::shared_ptr<DriveInputSource> input) { setInput(std::move(input)); }

void RunRecorder::setInput(std::shared_ptr<DriveInputSource> input) {
  input_ = input ? std::move(input) : std::make_shared<LiveDriveInput>();
}

DriveInput RunRecorder::sample(const JetSkiControls& craft) {
  observe(craft);
  const DriveInput in = input_->sample(craft);
  // The clock stands still until the lights go out: its value at any step before is the
  // start. (By the release's first step a frame may already have taken time off it.)
  if (!craft.raceStart().released()) startClock_ = craft.clock().timeLeft();
  if (!released_ && craft.raceStart().released()) {
    released_ = true;
    courseHash_ = courseDataHash(craft, startClock_);
    if (auto* world = craft.engine().subsystem<PhysicsWorld>()) world->restart();
  }
  if (released_ && !finished() && !lost_) inputs_.push_back(in);
  return in;
}

void RunRecorder::observe(const JetSkiControls& craft) {
  if (!released_ || finished() || lost_) return;
  // What happened since the last step's input was taken happened in that step.
  const Vec3 at = craft.transform().position();
  // Rings counted in the same step share its number. A negative RingsPassed is taken as 0: cast to
  // size_t it would be huge and the loop would run on.
  while (ringSteps_.size() < static_cast<size_t>(std::max(HurdleContState::RingsPassed, 0))) {
    ringSteps_.push_back(steps());
    ringPlaces_.push_back(at);
  }
  if (craft.result().lost()) {
    lost_ = true;
  } else if (craft.result().won()) {
    gateStep_ = steps();
    gatePlace_ = at;
  }
}

int32_t RunRecorder::hundredths(uint32_t step, float physicsStep) {
  return toHundredths(static_cast<double>(step) * physicsStep);
}

RunFile RunRecorder::runFile(int course, float physicsStep, uint32_t seed) const {
  RunFile run;
  run.course = course;
  run.courseHash = courseHash_;
  run.simulation = simulationVersion();
  run.step = physicsStep;
  run.seed = seed;
  run.steps = gateStep_;
  run.time = hundredths(gateStep_, physicsStep);
  for (uint32_t s : ringSteps_) run.splits.push_back(hundredths(s, physicsStep));
  run.ringPlaces = ringPlaces_;
  run.gatePlace = gatePlace_;
  // Before a finish gateStep_ is 0, which leaves the list empty.
  run.inputs.assign(inputs_.begin(), inputs_.begin() + gateStep_);
  return run;
}

DriveInput RunReplay::sample(const JetSkiControls& craft) {
  // Waiting does not advance next_, so the first input lands on the release's step, where it was
  // recorded.
  if (!craft.raceStart().released()) return {};
  if (next_ < inputs_.size()) return inputs_[next_++];
  ++overrun_;
  return {};
}

}  // namespace rw
