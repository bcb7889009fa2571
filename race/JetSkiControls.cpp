/*
 * Drives the craft in small steps and runs the race parts around it. Starting readies the parts,
 * the paint and the driving state; each frame then updates the rings, needle, lights, clock and
 * result in that order. Each physics step takes one input snapshot, moves the craft by the speed
 * the earlier steps left and, once StartGame is set, lets the input change roll, speed and
 * heading. The speed, tilt and turn flags carry over from step to step.
 */
#include "race/JetSkiControls.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/PreferenceStore.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "race/SharedControls.h"

namespace rw {

namespace {

// Per-step amounts of the driving; all are per physics step, not per second.
constexpr float kMaxForwardSpeed = 25.f;
constexpr float kMaxReverseSpeed = -10.f;
constexpr float kAccelerateStep = 0.1f;
constexpr float kReverseStep = -0.2f;
constexpr float kBrakeStep = 1.f;
constexpr float kTiltStep = 2.f;
constexpr float kYawStep = 1.5f;
constexpr float kBoundarySpeed = 2.f;
constexpr float kTiltRollFactor = -25.f;

// Speedometer dial, degrees about the world z axis.
constexpr float kNeedleFull = -80.f;
constexpr float kNeedleBump = 75.f;
constexpr float kNeedleRest = 85.f;

Quat rollAbout(float degrees) { return Quat::angleAxis(degrees, Vec3::forward()); }
Quat dialAngle(float degrees) { return Quat::angleAxis(degrees, Vec3(0, 0, 1)); }

}  // namespace

// ---- The race around the craft ---------------------------------------------------

void JetSkiControls::onCreate() { course_.choose(); }

void JetSkiControls::onStart() {
  panels_.begin();
  course_.build();
  paintCraft();
  start_.begin();
  resetDriving();
  result_.begin();
  clock_.begin();
}

void JetSkiControls::onFrame() {
  clock_.showRings();
  updateNeedle();
  start_.update();
  clock_.update();
  result_.update();
}

void JetSkiControls::resetDriving() {
  speed = 0;
  tilt = 0;
  right = false;
  left = false;
  // The roll is applied to this child; without one, rollModel does nothing.
  child0 = transform().child(0);
}

void JetSkiControls::paintCraft() {
  if (Textures.empty()) return;
  int32_t paint = engine().prefs().getInt(prefkeys::SelectedTexture);
  if (paint < 0 || static_cast<size_t>(paint) >= Textures.size()) {
    logWarning("JetSkiControls: saved paint " + std::to_string(paint) +
               " does not exist; using paint 0");
    // Only this painting falls back; the saved number is left as it is.
    paint = 0;
  }
  paintCraftParts(JetSkiPart, Textures[static_cast<size_t>(paint)]);
}

// The needle answers the hold buttons only: the W key does not move it.
void JetSkiControls::updateNeedle() {
  Transform* needle = speedoMeterNeedle.get();
  if (!needle) return;
  if (speed > 2 && speed <= kMaxForwardSpeed && SpeedCheck)
    needle->setRotation(Quat::slerp(needle->rotation(), dialAngle(kNeedleFull), speed * 0.0001f));
  // Hitting a boundary sets the speed to exactly 2, which can satisfy this equality and put the
  // needle at the bump angle at once instead of easing it there.
  if (speed == 2) needle->setRotation(dialAngle(kNeedleBump));
  if (DecelerateCheck || BrakeCheck)
    needle->setRotation(Quat::slerp(needle->rotation(), dialAngle(kNeedleRest), 0.1f));
}

// ---- Physics step ----------------------------------------------------------------

void JetSkiControls::onPhysicsStep() {
  driveInput_ = driveInputSource_->sample(*this);
  if (engine().input().getKeyDown(Key::Escape)) quit_.toggle();
  drive(driveInput_, engine().deltaTime());
}

void JetSkiControls::setDriveInputSource(std::shared_ptr<DriveInputSource> source) {
  // The fallback keeps the pointer from being null, since onPhysicsStep calls through it untested.
  driveInputSource_ = source ? std::move(source) : std::make_shared<LiveDriveInput>();
}

// The steps run in this order whatever the input; the steering mode is the one sampled for
// this step, so a switch made since the last step applies at once.
void JetSkiControls::drive(const DriveInput& in, float dt) {
  // Comes before the input is applied, so a change of speed moves the craft from the next step on.
  moveCraft(dt);
  if (!StartGame) return;
  // Rolls the model before buttonTurning changes the tilt, so a new lean shows one step later.
  if (in.TiltCont == 0) buttonRoll(in, dt);
  applySpeedInputs(in);
  if (in.TiltCont == 0) buttonTurning(in);
  if (in.TiltCont == 1) tiltSteering(in, dt);
}

void JetSkiControls::moveCraft(float dt) {
  Transform& t = transform();
  Vec3 target = t.position() + t.forward() * (speed * dt);
  if (auto* body = object().getComponent<RigidBody>()) {
    body->movePosition(target);
    return;
  }
  // The flag holds this to one warning, as the branch would otherwise log on every physics step.
  if (!warnedNoBody_) {
    logWarning("JetSkiControls: the craft has no rigid body; moving its transform instead");
    warnedNoBody_ = true;
  }
  t.setPosition(target);
}

void JetSkiControls::rollModel(float rate, float dt) {
  // Each call starts from identity, so the roll is set afresh and does not pile up. At a rate of
  // 50 and a step of 0.02 s the fraction is 1, the full tilt.
  if (Transform* model = child0.get())
    model->setLocalRotation(Quat::slerp(Quat::identity(), rollAbout(tilt), dt * rate));
}

// The roll settles only while neither turn button is held: the A and D keys do not hold it.
void JetSkiControls::buttonRoll(const DriveInput& in, float dt) {
  if (!in.TurnLeftCheck && !in.TurnRightCheck) {
    if (tilt > 0)
      tilt -= kTiltStep;
    else if (tilt < 0)
      tilt += kTiltStep;
  }
  float rate = 50.f;
  if (right || in.TurnRightCheck)
    rate = 100.f;
  else if (left || in.TurnLeftCheck)
    rate = 100.f;
  rollModel(rate, dt);
}

void JetSkiControls::applySpeedInputs(const DriveInput& in) {
  // The three tests are independent, so inputs held together add up: from 10, brake and W give
  // 9.1.
  if (in.BrakeCheck) {
    if (speed < 0)
      speed += kBrakeStep;
    else if (speed > 0)
      speed -= kBrakeStep;
  }
  // The limit is tested before the step is added, so the speed can end up to one step beyond it.
  if ((in.keyW || in.SpeedCheck) && speed <= kMaxForwardSpeed) speed += kAccelerateStep;
  if ((in.keyS || in.DecelerateCheck) && speed >= kMaxReverseSpeed) speed += kReverseStep;
}

void JetSkiControls::buttonTurning(const DriveInput& in) {
  if (in.keyD || in.TurnRightCheck) {
    // With the on-screen button held, the lean goes from 0 by twos to -32, where the test stops
    // it.
    if (tilt <= 32 && tilt >= -30) tilt -= kTiltStep;
    transform().rotate(Vec3::up(), kYawStep);
    if (!right) {
      right = true;
      left = false;
    }
  } else if (right) {
    right = false;
  }
  // Tested apart from the right turn: with both sides held, the two yaw steps cancel out.
  if (in.keyA || in.TurnLeftCheck) {
    if (tilt >= -32 && tilt <= 30) tilt += kTiltStep;
    transform().rotate(Vec3::up(), -kYawStep);
    if (!left) {
      left = true;
      right = false;
    }
  } else if (left) {
    left = false;
  }
}

void JetSkiControls::tiltSteering(const DriveInput& in, float dt) {
  float x = in.tiltX;
  // Past half a g the steering creeps towards full lock.
  if (x < -0.5f)
    x = lerp(x, -1.f, dt / 6.f);
  else if (x > 0.5f)
    x = lerp(x, 1.f, dt / 6.f);
  // A reading of 0.4 leans the model -10 degrees and yaws the craft 0.6 degrees in this step.
  tilt = x * kTiltRollFactor;
  transform().rotate(Vec3::up(), x * kYawStep);
  rollModel(100.f, dt);
}

void JetSkiControls::onCollisionBegin(const Collision& collision) {
  SceneObject* other = collision.object;
  SceneObject* parent = other ? other->parent() : nullptr;
  // The tag is looked for on the parent of the object touched, not on the object itself.
  if (parent && parent->compareTag("Boundary")) speed = kBoundarySpeed;
}

// ---- Steering switch -------------------------------------------------------------

void JetSkiControls::ControlTransfer() {
  playClick(ButtonClick, Button);
  PreferenceStore& prefs = engine().prefs();
  if (prefs.getInt(prefkeys::TiltCont) == 0) {
    prefs.setInt(prefkeys::TiltCont, 1);
    // Without this return the test below would read the 1 just saved and turn it back to 0.
    return;
  }
  if (prefs.getInt(prefkeys::TiltCont) == 1) prefs.setInt(prefkeys::TiltCont, 0);
}

}  // namespace rw
