// AIController: the pilot of a computer-flown aircraft. It puts the flight model on
// auto-pilot and steers by moving its PositionTarget: patrolling while it searches the
// scene for tagged objects, locking one and chasing and firing at it, breaking off in a
// climbing turn when too close or unable to line up, and flying back to the battle
// centre when it strays beyond its leash.
#pragma once

#include <limits>
#include <string>
#include <vector>

#include "aircombat/BattleCenter.h"
#include "aircombat/FlightSystem.h"
#include "platform/core/Behaviour.h"

namespace rw {

enum class AIState : int32_t { Idle = 0, Patrol = 1, Attacking = 2, TurnPosition = 3 };
enum class TargetBehavior : int32_t { Static = 0, Moving = 1, Flying = 2 };

class AIController : public Behaviour {
 public:
  std::vector<std::string> TargetTag;
  Ref<SceneObject> Target;
  float TimeToLock = 0;
  float AttackDirection = 0.5f;  // least dot product that counts as lined up
  float DistanceLock = std::numeric_limits<float>::max();
  float DistanceAttack = 300;
  Vec3 BattlePosition{};
  Ref<BattleCenter> CenterOfBattle;
  float FlyDistance = 1000;
  AIState AIstate = AIState::Patrol;
  int32_t WeaponSelected = 0;
  int32_t AttackRate = 80;  // percent of frames on which it fires when lined up
  float timestatetemp = 0;
  float timetolockcount = 0;
  Ref<FlightSystem> flight;
  bool attacking = false;
  Vec3 directionTurn{};
  TargetBehavior targetHavior = TargetBehavior::Static;
  Vec3 targetpositionTemp{};
  float dot = 0;

  void onStart() override;
  void onFrame() override;

  bool shootTarget(Vec3 targetPos);
  void turnPosition();
  void gotoCenter();
  void TargetBehaviorCal();

 private:
  float now() const;
  int32_t launcherCount() const;
  void idle();
  void patrol();
  void attack();
  void turn();
  void leash();
};

}  // namespace rw
