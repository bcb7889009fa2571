/*
 * Flies one aircraft as a four-state machine, stepped once per frame after the battle position and
 * the target's behaviour have been refreshed. Patrol goes to Attacking on a lock, Attacking to
 * TurnPosition when a run ends, and TurnPosition back to Attacking after its time is up. The leash
 * sends either of the last two to Idle, which returns to Patrol once the aircraft is near enough.
 * The states share timestatetemp as the time of the last change, so code that switches state also
 * restarts it.
 */
#include "aircombat/AIController.h"

#include "platform/core/Engine.h"
#include "platform/core/Random.h"

namespace rw {

float AIController::now() const { return static_cast<float>(engine().time().time); }

int32_t AIController::launcherCount() const {
  return flight && flight->WeaponControl ? flight->WeaponControl->count() : 0;
}

// Starts the lock delay and takes over the flight model. With no FlightSystem on the object,
// flight stays null and onFrame does nothing. A battle centre that is already assigned is kept;
// otherwise the scene is searched for one.
void AIController::onStart() {
  timetolockcount = now();
  flight = object().getComponent<FlightSystem>();
  if (flight) flight->AutoPilot = true;
  timestatetemp = 0;
  if (!CenterOfBattle) CenterOfBattle = engine().findComponent<BattleCenter>();
}

void AIController::onFrame() {
  if (!flight) return;
  // Read again each frame so that a moving centre takes the leash with it; without a centre,
  // BattlePosition keeps its configured value.
  if (CenterOfBattle) BattlePosition = CenterOfBattle->transform().position();
  TargetBehaviorCal();
  switch (AIstate) {
    case AIState::Idle: idle(); break;
    case AIState::Patrol: patrol(); break;
    case AIState::Attacking: attack(); break;
    case AIState::TurnPosition: turn(); break;
  }
}

void AIController::idle() {
  // gotoCenter has set PositionTarget to the battle position, so this ends the return at the leash
  // radius, not at the centre itself.
  if (Vec3::distance(flight->PositionTarget, transform().position()) <= FlyDistance) {
    AIstate = AIState::Patrol;
    timestatetemp = now();
  }
}

void AIController::patrol() {
  std::vector<SceneObject*> found;
  for (const auto& tag : TargetTag) {
    engine().findAllWithTag(tag, found);
    if (found.empty()) continue;
    // Held as Refs and tested again before use, because shootTarget can launch a weapon while the
    // loop is still running.
    std::vector<Ref<SceneObject>> objects(found.begin(), found.end());
    float best = 2147483648.f;
    for (auto& o : objects) {
      if (!o) continue;
      // The delay counts from onStart and is not restarted per target: with TimeToLock 5 and a
      // start at 10, locks become possible after 15.
      if (now() > timetolockcount + TimeToLock) {
        float dist = Vec3::distance(o->transform().position(), transform().position());
        if (dist < DistanceLock && best > dist && !Target && Random::range(0, 100) >= 81) {
          Target = o;
          flight->FollowTarget = true;
          AIstate = AIState::Attacking;
          timestatetemp = now();
          WeaponSelected = Random::range(0, launcherCount());
          best = dist;
        }
      }
      if (o) shootTarget(o->transform().position());
    }
  }
}

void AIController::attack() {
  if (Target) {
    flight->PositionTarget = Target->transform().position();
    // shootTarget returns false when the target is in range but off the nose. The run is then
    // abandoned 7 seconds after the state began, or 5 if the aircraft had already lined up.
    if (!shootTarget(flight->PositionTarget) && now() > timestatetemp + (attacking ? 5.f : 7.f))
      turnPosition();
  } else {
    AIstate = AIState::Patrol;
    timestatetemp = now();
  }
  leash();
}

void AIController::turn() {
  if (now() > timestatetemp + 7) {
    timestatetemp = now();
    AIstate = AIState::Attacking;
  }
  leash();
  float keepY = flight->PositionTarget.y;
  if (targetHavior == TargetBehavior::Static) directionTurn.y = 0;
  flight->PositionTarget =
      flight->PositionTarget + (transform().forward() + directionTurn) * flight->Speed;
  // Replaces the height computed above, so the goal climbs by half of Speed per frame whatever the
  // turn direction: 25 units at the default 50.
  flight->PositionTarget.y = keepY + flight->Speed * 0.5f;
}

void AIController::leash() {
  if (Vec3::distance(BattlePosition, transform().position()) > FlyDistance) gotoCenter();
}

// Returns true while the run should go on, which includes being out of range and merely speeding
// up. False means in range but not lined up, and attack() uses it to time the run out.
bool AIController::shootTarget(Vec3 targetPos) {
  Vec3 pos = transform().position();
  Vec3 dir = (targetPos - pos).normalized();
  dot = Vec3::dot(dir, transform().forward());
  float dist = Vec3::distance(targetPos, pos);
  if (dist > DistanceAttack) {
    flight->SpeedUp();
    return true;
  }
  // dot is the cosine of the angle off the nose, so the default 0.5 accepts targets within 60
  // degrees.
  if (dot < AttackDirection) {
    WeaponSelected = Random::range(0, launcherCount());
    return false;
  }
  attacking = true;
  // An aircraft built without weapons still flies its attack runs.
  if (Random::range(0, 100) <= AttackRate && flight->WeaponControl)
    flight->WeaponControl->LaunchWeapon(WeaponSelected);
  // Breaks off inside a third of the attack range, 100 units at the default 300. Returning true
  // afterwards keeps attack() from starting a second turn.
  if (dist < DistanceAttack / 3) turnPosition();
  return true;
}

void AIController::turnPosition() {
  float x = static_cast<float>(Random::range(-2, 1) + 1);
  float y = static_cast<float>(Random::range(-2, 1) + 1);
  float z = static_cast<float>(Random::range(-2, 1) + 1);
  directionTurn = {x, y, z};
  AIstate = AIState::TurnPosition;
  timestatetemp = now();
  attacking = false;
}

void AIController::gotoCenter() {
  flight->PositionTarget = BattlePosition;
  timestatetemp = now();
  Target.reset();
  AIstate = AIState::Idle;
}

void AIController::TargetBehaviorCal() {
  if (Target) {
    Vec3 at = Target->transform().position();
    Vec3 move = targetpositionTemp - at;
    float oldY = targetpositionTemp.y;
    targetpositionTemp = at;
    float sq = Vec3::dot(move, move);
    // A squared length below 1e-10 means the target moved less than 0.00001 units since the last
    // call.
    if (sq < 1e-10f) {
      targetHavior = TargetBehavior::Static;
    } else {
      targetHavior = TargetBehavior::Moving;
      if (std::abs(oldY - at.y) > 0.5f) targetHavior = TargetBehavior::Flying;
    }
  }
  // flight is tested here, although onFrame has done so, because this method is also registered as
  // an operation and can be called on its own.
  if (CenterOfBattle && CenterOfBattle->FixedFloor && flight &&
      BattlePosition.y > flight->PositionTarget.y)
    flight->PositionTarget.y = BattlePosition.y;
}

}  // namespace rw
