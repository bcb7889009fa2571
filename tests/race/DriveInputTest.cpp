// The craft's driving reads one snapshot per physics step: what the live source takes, that
// a source put in front of the craft drives it alone, and that a run's snapshots played
// back drive the craft along the very same path.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/input/Input.h"
#include "race/DriveInput.h"
#include "tests/race/CraftFixture.h"

namespace rw::test {
namespace {

// Hands out the snapshots it was given, one per step, then none.
class Playback final : public DriveInputSource {
 public:
  explicit Playback(std::vector<DriveInput> steps) : steps_(std::move(steps)) {}
  DriveInput sample(const JetSkiControls&) override {
    return next_ < steps_.size() ? steps_[next_++] : DriveInput{};
  }
  size_t played() const { return next_; }

 private:
  std::vector<DriveInput> steps_;
  size_t next_ = 0;
};

// Keeps every snapshot the live source hands the craft.
class Recorder final : public DriveInputSource {
 public:
  DriveInput sample(const JetSkiControls& craft) override {
    steps.push_back(sampleLiveDriveInput(craft));
    return steps.back();
  }
  std::vector<DriveInput> steps;
};

using DriveInputTest = CraftFixture;

TEST_F(DriveInputTest, TheLiveSnapshotTakesKeysButtonsTiltAndTheSteeringMode) {
  startRace();
  engine.input().feedKey(Key::W, true);
  engine.input().feedKey(Key::A, true);
  engine.input().feedAcceleration({0.3f, 0, -1});
  craft->SpeedDown();
  craft->BrakeDown();
  craft->TurnRightDown();
  setTilt(1);
  steps(1);
  DriveInput want;
  want.keyW = true;
  want.keyA = true;
  want.SpeedCheck = true;
  want.BrakeCheck = true;
  want.TurnRightCheck = true;
  want.tiltX = 0.3f;
  want.TiltCont = 1;
  EXPECT_EQ(craft->driveInput(), want);

  // Released and switched back: the next step's snapshot says so at once.
  engine.input().feedKey(Key::W, false);
  craft->SpeedUp();
  setTilt(0);
  steps(1);
  EXPECT_FALSE(craft->driveInput().keyW);
  EXPECT_FALSE(craft->driveInput().SpeedCheck);
  EXPECT_EQ(craft->driveInput().TiltCont, 0);
}

TEST_F(DriveInputTest, AReplacedSourceAloneDrivesTheCraft) {
  startRace();
  DriveInput throttle;
  throttle.SpeedCheck = true;
  throttle.keyD = true;
  auto playback = std::make_shared<Playback>(std::vector<DriveInput>(10, throttle));
  craft->setDriveInputSource(playback);
  // The live buttons and keys go unheard while the source drives.
  craft->DecelerateDown();
  engine.input().feedKey(Key::A, true);
  const float before = yaw();
  steps(10);
  EXPECT_EQ(playback->played(), 10u);
  EXPECT_NEAR(craft->speed, 1.f, 1e-4f) << "ten steps of 0.1";
  EXPECT_NEAR(deltaAngle(before, yaw()), 15.f, 1e-2f) << "ten right turns of 1.5 degrees";
  EXPECT_EQ(craft->driveInput(), throttle);

  // Back to the live input: the held reverse button and A key drive again.
  craft->setDriveInputSource(nullptr);
  const float speed = craft->speed;
  steps(1);
  EXPECT_NEAR(craft->speed, speed - 0.2f, 1e-4f);
  EXPECT_TRUE(craft->driveInput().keyA);
}

// One stretch of driving with every input: throttle, turns both ways by button and key,
// brake, reverse, and a switch to tilt steering part way.
void drivePattern(Engine& engine, JetSkiControls& craft) {
  auto step = [&](int n) { engine.runFrames(n, kStep); };
  craft.SpeedDown();
  step(40);
  craft.TurnRightDown();
  step(12);
  craft.TurnRightUp();
  engine.input().feedKey(Key::A, true);
  step(9);
  engine.input().feedKey(Key::A, false);
  craft.SpeedUp();
  craft.BrakeDown();
  step(5);
  craft.BrakeUp();
  engine.prefs().setInt(prefkeys::TiltCont, 1);
  engine.input().feedAcceleration({-0.7f, 0, -1});
  engine.input().feedKey(Key::W, true);
  step(20);
  engine.input().feedKey(Key::W, false);
  engine.prefs().setInt(prefkeys::TiltCont, 0);
  craft.DecelerateDown();
  step(15);
  craft.DecelerateUp();
}

struct Pose {
  Vec3 position;
  Vec3 euler;
  float speed, tilt;
};

Pose poseOf(const JetSkiControls& craft) {
  return {craft.transform().position(), craft.transform().eulerAngles(), craft.speed, craft.tilt};
}

TEST_F(DriveInputTest, ARecordedRunPlayedBackDrivesTheSamePath) {
  startRace();
  auto recorder = std::make_shared<Recorder>();
  craft->setDriveInputSource(recorder);
  drivePattern(engine, *craft);
  const Pose live = poseOf(*craft);
  ASSERT_GT(live.position.z, 5.f) << "the pattern drives somewhere";

  // The same race again, driven by the recording alone with nothing held.
  engine.input().feedAcceleration({0, 0, -1});
  ASSERT_TRUE(engine.loadSceneNow("craft-test"));
  startRace();
  auto playback = std::make_shared<Playback>(recorder->steps);
  craft->setDriveInputSource(playback);
  engine.runFrames(static_cast<int>(recorder->steps.size()), kStep);
  ASSERT_EQ(playback->played(), recorder->steps.size());
  const Pose replayed = poseOf(*craft);
  EXPECT_EQ(replayed.position, live.position);
  EXPECT_EQ(replayed.euler, live.euler);
  EXPECT_EQ(replayed.speed, live.speed);
  EXPECT_EQ(replayed.tilt, live.tilt);
}

}  // namespace
}  // namespace rw::test
