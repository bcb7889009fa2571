#include "aircombat/FlightBot.h"

#include <cmath>

#include "aircombat/FlightSystem.h"
#include "aircombat/PlayerController.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/RigidBody.h"

namespace rw {

namespace {

// The inputs it works, as a desktop player's hand would.
const char* const kMouseX = "Mouse X";
const char* const kMouseY = "Mouse Y";
const char* const kRudder = "Horizontal";
const char* const kThrottle = "Vertical";
const char* const kFire = "Fire1";

// How hard it works the mouse: turn rates (degrees per physics step) asked per degree of
// error, and how strongly it drives the aircraft's lagging rates toward them.
constexpr float kBankGain = 0.08f;
constexpr float kPitchGain = 0.06f;
constexpr float kRudderGain = 0.2f;
constexpr float kRateDrive = 4.f;
// Within this many degrees off the nose it stops banking and aims with pitch and rudder.
constexpr float kFineAim = 6.f;
}  // namespace

void FlightBot::activeStateChanged() {
  if (!isActiveAndEnabled()) release();
}

void FlightBot::detaching() { release(); }

void FlightBot::release() {
  Input& in = engine().input();
  for (const char* axis : {kMouseX, kMouseY, kRudder, kThrottle, kFire}) in.overrideAxis(axis, {});
}

SceneObject* FlightBot::pickTarget() const {
  const Vec3 pos = transform().position();
  const Vec3 nose = transform().forward();
  SceneObject* best = nullptr;
  float bestCost = 0;
  std::vector<SceneObject*> found;
  for (const auto& tag : TargetTag) {
    engine().findAllWithTag(tag, found);
    for (SceneObject* o : found) {
      const Vec3 to = o->transform().position() - pos;
      const float dist = to.length();
      if (dist <= 0) continue;
      // Nearer is better, and one already ahead is worth a good deal of distance.
      const float ahead = Vec3::dot(to * (1.f / dist), nose);
      const float cost = dist * (2.f - ahead);
      if (!best || cost < bestCost) {
        best = o;
        bestCost = cost;
      }
    }
  }
  return best;
}

Vec3 FlightBot::aimPoint(const SceneObject& target) const {
  const Vec3 at = target.transform().position();
  const auto* body = target.getComponent<RigidBody>();
  if (!body || ShotSpeed <= 0) return at;
  const Vec3 from = transform().position();
  Vec3 aim = at;
  for (int i = 0; i < 2; ++i) aim = at + body->velocity() * (Vec3::distance(from, aim) / ShotSpeed);
  return aim;
}

void FlightBot::onFrame() {
  auto* controller = object().getComponent<PlayerController>();
  FlightSystem* flight = controller ? controller->flight.get() : nullptr;
  if (!flight || !controller->Active) {
    release();
    return;
  }
  SceneObject* target = pickTarget();
  Target = target;
  const Vec3 pos = transform().position();
  if (pos.y < FloorHeight || !target) {
    // Nothing to chase, or the ground too near: climb ahead, wings level.
    fly(*flight, pos + Vec3{transform().forward().x, 0.6f, transform().forward().z} * 100.f, false);
    return;
  }
  fly(*flight, aimPoint(*target), true);
}

void FlightBot::fly(FlightSystem& flight, Vec3 aim, bool mayFire) {
  Input& in = engine().input();
  const Vec3 to = aim - transform().position();
  const float dist = to.length();
  const Vec3 d =
      dist > 0 ? transform().inverseTransformDirection(to * (1.f / dist)) : Vec3{0, 0, 1};
  const float offNose = std::acos(clampf(d.z, -1.f, 1.f)) * kRad2Deg;

  // Bank so the aim point lies straight above the canopy (or, when it is just below the
  // nose, straight below), then pull (or push) the nose onto it.
  const bool push = d.y < 0 && offNose < 30.f;
  float bank = std::atan2(push ? -d.x : d.x, push ? -d.y : d.y) * kRad2Deg;
  float elevation = std::atan2(d.y, d.z) * kRad2Deg;
  float rudder = 0;
  if (offNose < kFineAim) {
    bank = 0;
    rudder = clampf(std::atan2(d.x, d.z) * kRad2Deg * kRudderGain, -1.f, 1.f);
  } else {
    elevation = (push ? -offNose : offNose) * std::max(0.f, std::cos(bank * kDeg2Rad));
  }
  // The flight model eases its rates toward what the mouse asks, so the bot asks past the
  // rate it wants by how far the aircraft still lags behind it.
  const float wantRoll = bank * kBankGain;
  const float wantPitch = -elevation * kPitchGain;  // a positive pitch puts the nose down
  auto drive = [](float now, float want, float gain) {
    return gain != 0 ? (now + (want - now) * kRateDrive) / gain : 0.f;
  };
  const float mouseX = drive(flight.roll, wantRoll, flight.SpeedRoll);
  const float mouseY = drive(flight.pitch, wantPitch, flight.SpeedPitch);
  in.overrideAxis(kMouseX, clampf(mouseX, -flight.LimitAxisControl.x, flight.LimitAxisControl.x));
  in.overrideAxis(kMouseY, clampf(mouseY, -flight.LimitAxisControl.y, flight.LimitAxisControl.y));
  in.overrideAxis(kRudder, rudder);
  in.overrideAxis(kThrottle, dist > FireRange ? 1.f : 0.f);
  in.overrideAxis(kFire, mayFire && offNose < FireCone && dist < FireRange ? 1.f : 0.f);
}

}  // namespace rw
