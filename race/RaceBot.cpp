#include "race/RaceBot.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/StableMath.h"
#include "race/CourseMarks.h"
#include "race/JetSkiControls.h"

namespace rw {

namespace {
constexpr float kYawPerStep = 1.5f;  // the craft's button turn, degrees per physics step
constexpr float kTopSpeed = 25.f;
}  // namespace

bool RaceBot::currentAim(Vec3& out) const {
  CourseMark mark;
  if (!nextCourseMark(engine(), mark)) return false;
  out = mark.transform->position();
  return true;
}

void RaceBot::onPhysicsStep() {
  auto* c = object().getComponent<JetSkiControls>();
  if (!c) return;
  Vec3 aim;
  if (!c->result().racing() || !currentAim(aim)) {
    releaseAll(*c);
    return;
  }
  const Transform& t = transform();
  const Vec3 d = aim - t.position();
  const float bearing = stable::atan2(d.x, d.z) * kRad2Deg;
  const float error = deltaAngle(t.eulerAngles().y, bearing);
  steer(*c, error);
  throttle(*c, error, std::sqrt(d.x * d.x + d.z * d.z));
}

void RaceBot::steer(JetSkiControls& c, float error) {
  if (error > aimTolerance) {
    c.TurnLeftUp();
    c.TurnRightDown();
  } else if (error < -aimTolerance) {
    c.TurnRightUp();
    c.TurnLeftDown();
  } else {
    c.TurnLeftUp();
    c.TurnRightUp();
  }
}

// The craft turns at a fixed rate, so a target off to the side can only be reached
// below the speed whose turning circle, tangent to the heading, runs through it.
void RaceBot::throttle(JetSkiControls& c, float error, float distance) {
  const float turnRate = kYawPerStep * kDeg2Rad / engine().time().fixedDeltaTime;
  const float s = stable::sin(std::fabs(error) * kDeg2Rad);
  const float reachable = s > 1e-3f ? turnRate * distance / (2 * s) * cornerMargin : kTopSpeed;
  const float wanted = std::fabs(error) > 90.f ? std::fmin(reachable, 6.f) : reachable;
  if (c.speed > wanted + 1.f)
    c.BrakeDown();
  else
    c.BrakeUp();
  if (c.speed < wanted)
    c.SpeedDown();
  else
    c.SpeedUp();
}

void RaceBot::releaseAll(JetSkiControls& c) {
  c.SpeedUp();
  c.BrakeUp();
  c.DecelerateUp();
  c.TurnLeftUp();
  c.TurnRightUp();
}

}  // namespace rw
