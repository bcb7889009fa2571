// RunRecorder: one run of the race counted in physics steps and kept as its inputs. It
// stands between the craft and where the craft's driving input comes from (the live keys
// and buttons, or a run file being replayed), and from the step in which the lights release
// the craft it keeps every step's input, notes the step in which each ring counts and the
// step in which the finish gate accepts the craft, and where the craft was at each. The
// run's time is the craft's: its steps times the physics step, the same at any frame rate
// and on every platform (the race's own clock, TimeLeft, runs on with the frames).
//
// As the lights release the craft it starts the physics world afresh (PhysicsWorld::restart)
// and takes the course's fingerprint (CourseFingerprint.h): a run replays the same in a game
// just started as in one that has raced all afternoon.
//
// The time trial puts one in front of its craft (TimeTrial) and keeps the best run's file;
// the verifier sets its input to the run it replays (RunVerifier).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "race/DriveInput.h"
#include "race/RunFile.h"

namespace rw {

class JetSkiControls;

class RunRecorder final : public DriveInputSource {
 public:
  // The race's revision of the simulation: raised whenever a change to the game makes the
  // same inputs drive differently (the driving, the rings and gate, how a run is counted).
  static constexpr uint16_t kSimulationRevision = 1;
  // The simulation a run file records: the race's revision and the physics library's.
  static uint32_t simulationVersion();

  // Null takes the live input.
  explicit RunRecorder(std::shared_ptr<DriveInputSource> input = nullptr);
  void setInput(std::shared_ptr<DriveInputSource> input);

  DriveInput sample(const JetSkiControls& craft) override;
  // Notes the rings and the gate passed since the last step: every step does first, and a
  // reader between steps (a frame hook) does before it asks.
  void observe(const JetSkiControls& craft);

  bool released() const { return released_; }
  // The finish gate accepted the craft with enough rings.
  bool finished() const { return gateStep_ > 0; }
  // Lost on the clock or at the gate with too few rings.
  bool lost() const { return lost_; }
  // Steps driven since the release, the release's own step included.
  uint32_t steps() const { return static_cast<uint32_t>(inputs_.size()); }
  // The step in which each ring counted, and the gate accepted the craft (0 before).
  const std::vector<uint32_t>& ringSteps() const { return ringSteps_; }
  uint32_t gateStep() const { return gateStep_; }
  const std::vector<Vec3>& ringPlaces() const { return ringPlaces_; }
  Vec3 gatePlace() const { return gatePlace_; }
  uint64_t courseHash() const { return courseHash_; }
  const std::vector<DriveInput>& inputs() const { return inputs_; }

  // Hundredths of a second from the release to the end of the step given.
  static int32_t hundredths(uint32_t step, float physicsStep);
  // The finished run as a file.
  RunFile runFile(int course, float physicsStep, uint32_t seed) const;

 private:
  std::shared_ptr<DriveInputSource> input_;
  bool released_ = false;
  float startClock_ = 0;
  bool lost_ = false;
  uint64_t courseHash_ = 0;
  std::vector<DriveInput> inputs_;
  std::vector<uint32_t> ringSteps_;
  std::vector<Vec3> ringPlaces_;
  uint32_t gateStep_ = 0;
  Vec3 gatePlace_;
};

// A run file's inputs handed to the craft one step at a time from the release; before it,
// and past the run's last step, nothing is held.
class RunReplay final : public DriveInputSource {
 public:
  explicit RunReplay(std::vector<DriveInput> inputs) : inputs_(std::move(inputs)) {}
  DriveInput sample(const JetSkiControls& craft) override;
  // Steps handed out past the run's end.
  uint32_t overrun() const { return overrun_; }

 private:
  std::vector<DriveInput> inputs_;
  size_t next_ = 0;
  uint32_t overrun_ = 0;
};

}  // namespace rw
