#include "aircombat/AirCombatModule.h"

#include "aircombat/AIController.h"
#include "aircombat/BattleCenter.h"
#include "aircombat/EnemyDead.h"
#include "aircombat/EnemySpawner.h"
#include "aircombat/FlightOnHit.h"
#include "aircombat/FlightSystem.h"
#include "aircombat/FlightView.h"
#include "aircombat/GameManager.h"
#include "aircombat/GameUI.h"
#include "aircombat/Indicator.h"
#include "aircombat/MouseLock.h"
#include "aircombat/Plane_AI.h"
#include "aircombat/Plane_Player.h"
#include "aircombat/PlayerController.h"
#include "aircombat/PlayerManager.h"
#include "aircombat/RayShoot.h"
#include "aircombat/Spawner.h"
#include "platform/core/TypeRegistry.h"

namespace rw {

void registerAirCombatTypes() {
  RW_REGISTER_TYPE(AIController, Behaviour, [](TypeBuilder<AIController>& t) {
    t.field("TargetTag", &AIController::TargetTag);
    t.runtime("Target", &AIController::Target);
    t.field("TimeToLock", &AIController::TimeToLock);
    t.field("AttackDirection", &AIController::AttackDirection);
    t.field("DistanceLock", &AIController::DistanceLock);
    t.field("DistanceAttack", &AIController::DistanceAttack);
    t.field("BattlePosition", &AIController::BattlePosition);
    t.field("CenterOfBattle", &AIController::CenterOfBattle);
    t.field("FlyDistance", &AIController::FlyDistance);
    t.runtime("AIstate", &AIController::AIstate);
    t.runtime("WeaponSelected", &AIController::WeaponSelected);
    t.field("AttackRate", &AIController::AttackRate);
    t.runtime("timestatetemp", &AIController::timestatetemp);
    t.runtime("timetolockcount", &AIController::timetolockcount);
    t.runtime("flight", &AIController::flight);
    t.runtime("attacking", &AIController::attacking);
    t.runtime("directionTurn", &AIController::directionTurn);
    t.runtime("targetHavior", &AIController::targetHavior);
    t.runtime("targetpositionTemp", &AIController::targetpositionTemp);
    t.runtime("dot", &AIController::dot);
    t.op("turnPosition", &AIController::turnPosition);
    t.op("gotoCenter", &AIController::gotoCenter);
    t.op("TargetBehaviorCal", &AIController::TargetBehaviorCal);
  });
  RW_REGISTER_TYPE(BattleCenter, Behaviour, [](TypeBuilder<BattleCenter>& t) {
    t.field("FixedFloor", &BattleCenter::FixedFloor);
  });
  RW_REGISTER_TYPE(EnemyDead, FlightOnDead,
                   [](TypeBuilder<EnemyDead>& t) { t.field("ScoreAdd", &EnemyDead::ScoreAdd); });
  RW_REGISTER_TYPE(EnemySpawner, Behaviour, [](TypeBuilder<EnemySpawner>& t) {
    t.field("Enabled", &EnemySpawner::Enabled);
    t.field("Objectman", &EnemySpawner::Objectman);
    t.field("timeSpawn", &EnemySpawner::timeSpawn);
    t.field("enemyCount", &EnemySpawner::enemyCount);
    t.field("radius", &EnemySpawner::radius);
    t.field("Tag", &EnemySpawner::Tag);
    t.field("Type", &EnemySpawner::Type);
    t.runtime("timetemp", &EnemySpawner::timetemp);
    t.runtime("indexSpawn", &EnemySpawner::indexSpawn);
  });
  RW_REGISTER_TYPE(FlightOnHit, Behaviour, [](TypeBuilder<FlightOnHit>& t) {
    t.field("Tag", &FlightOnHit::Tag);
    t.field("AirportTag", &FlightOnHit::AirportTag);
    t.field("Damage", &FlightOnHit::Damage);
    t.field("SoundOnHit", &FlightOnHit::SoundOnHit);
  });
  RW_REGISTER_TYPE(FlightSystem, Behaviour, [](TypeBuilder<FlightSystem>& t) {
    t.field("Speed", &FlightSystem::Speed);
    t.field("SpeedMax", &FlightSystem::SpeedMax);
    t.field("RotationSpeed", &FlightSystem::RotationSpeed);
    t.field("SpeedPitch", &FlightSystem::SpeedPitch);
    t.field("SpeedRoll", &FlightSystem::SpeedRoll);
    t.field("SpeedYaw", &FlightSystem::SpeedYaw);
    t.field("DampingTarget", &FlightSystem::DampingTarget);
    t.field("AutoPilot", &FlightSystem::AutoPilot);
    t.runtime("MoveSpeed", &FlightSystem::MoveSpeed);
    t.field("SimpleControl", &FlightSystem::SimpleControl);
    t.field("FollowTarget", &FlightSystem::FollowTarget);
    t.field("PositionTarget", &FlightSystem::PositionTarget);
    t.field("DamageManage", &FlightSystem::DamageManage);
    t.field("WeaponControl", &FlightSystem::WeaponControl);
    t.runtime("positionTarget", &FlightSystem::positionTarget);
    t.runtime("mainRot", &FlightSystem::mainRot);
    t.runtime("roll", &FlightSystem::roll);
    t.runtime("pitch", &FlightSystem::pitch);
    t.runtime("yaw", &FlightSystem::yaw);
    t.field("LimitAxisControl", &FlightSystem::LimitAxisControl);
    t.field("FixedX", &FlightSystem::FixedX);
    t.field("FixedY", &FlightSystem::FixedY);
    t.field("FixedZ", &FlightSystem::FixedZ);
    t.field("Mess", &FlightSystem::Mess);
    t.field("DirectVelocity", &FlightSystem::DirectVelocity);
    t.field("DampingVelocity", &FlightSystem::DampingVelocity);
    t.op("TurnControl", &FlightSystem::TurnControl);
    t.op("SpeedUp", static_cast<void (FlightSystem::*)(float)>(&FlightSystem::SpeedUp));
    t.op("SpeedUp", static_cast<void (FlightSystem::*)()>(&FlightSystem::SpeedUp));
  });
  RW_REGISTER_TYPE(FlightView, Behaviour, [](TypeBuilder<FlightView>& t) {
    t.field("Target", &FlightView::Target);
    t.field("Cameras", &FlightView::Cameras);
    t.field("FollowSpeedMult", &FlightView::FollowSpeedMult);
    t.field("TurnSpeedMult", &FlightView::TurnSpeedMult);
    t.runtime("indexCamera", &FlightView::indexCamera);
    t.field("Offset", &FlightView::Offset);
    t.runtime("positionTargetUp", &FlightView::positionTargetUp);
    t.op("SwitchCameras", &FlightView::SwitchCameras);
    t.op("AddCamera", &FlightView::AddCamera);
  });
  RW_REGISTER_TYPE(GameManager, Behaviour, [](TypeBuilder<GameManager>& t) {
    t.runtime("Score", &GameManager::Score);
    t.runtime("Killed", &GameManager::Killed);
    t.op("AddScore", &GameManager::AddScore);
    t.op("GameOver", &GameManager::GameOver);
  });
  RW_REGISTER_TYPE(GameUI, Behaviour, [](TypeBuilder<GameUI>& t) {
    t.field("skin", &GameUI::skin);
    t.field("Logo", &GameUI::Logo);
    t.runtime("Mode", &GameUI::Mode);
    t.runtime("game", &GameUI::game);
    t.runtime("play", &GameUI::play);
    t.runtime("weapon", &GameUI::weapon);
  });
  RW_REGISTER_TYPE(Indicator, Behaviour, [](TypeBuilder<Indicator>& t) {
    t.field("TargetTag", &Indicator::TargetTag);
    t.field("NavTexture", &Indicator::NavTexture);
    t.field("Crosshair", &Indicator::Crosshair);
    t.field("Crosshair_in", &Indicator::Crosshair_in);
    t.field("CrosshairOffset", &Indicator::CrosshairOffset);
    t.field("CrosshairOffset_in", &Indicator::CrosshairOffset_in);
    t.field("DistanceSee", &Indicator::DistanceSee);
    t.field("Alpha", &Indicator::Alpha);
    t.field("CockpitCamera", &Indicator::CockpitCamera);
    t.field("PrimaryCameraIndex", &Indicator::PrimaryCameraIndex);
    t.field("Show", &Indicator::Show);
    t.runtime("Mode", &Indicator::Mode);
    t.runtime("flight", &Indicator::flight);
    t.runtime("CurrentCamera", &Indicator::CurrentCamera);
    t.op("DrawNavEnemy", &Indicator::DrawNavEnemy);
  });
  RW_REGISTER_TYPE(Plane_AI, Behaviour, nullptr);
  RW_REGISTER_TYPE(Plane_Player, Behaviour, nullptr);
  RW_REGISTER_TYPE(PlayerController, Behaviour, [](TypeBuilder<PlayerController>& t) {
    t.runtime("flight", &PlayerController::flight);
    t.runtime("View", &PlayerController::View);
    t.field("Active", &PlayerController::Active);
    t.field("SimpleControl", &PlayerController::SimpleControl);
    t.field("Acceleration", &PlayerController::Acceleration);
    t.field("AccelerationSensitivity", &PlayerController::AccelerationSensitivity);
    t.runtime("controllerTouch", &PlayerController::controllerTouch);
    t.runtime("fireTouch", &PlayerController::fireTouch);
    t.runtime("switchTouch", &PlayerController::switchTouch);
    t.runtime("sliceTouch", &PlayerController::sliceTouch);
    t.runtime("directVelBack", &PlayerController::directVelBack);
    t.field("skin", &PlayerController::skin);
    t.field("ShowHowto", &PlayerController::ShowHowto);
    t.field("DesktopControls", &PlayerController::DesktopControls);
    t.runtime("desktopInUse", &PlayerController::desktopInUse);
    t.op("MobileController", &PlayerController::MobileController);
    t.op("DesktopController", &PlayerController::DesktopController);
  });
  RW_REGISTER_TYPE(PlayerManager, Behaviour, [](TypeBuilder<PlayerManager>& t) {
    t.runtime("PlayerControl", &PlayerManager::PlayerControl);
    t.runtime("Indicate", &PlayerManager::Indicate);
  });
  RW_REGISTER_TYPE(RayShoot, DamageBase, [](TypeBuilder<RayShoot>& t) {
    t.field("Range", &RayShoot::Range);
    t.runtime("AimPoint", &RayShoot::AimPoint);
    t.field("Explosion", &RayShoot::Explosion);
    t.field("LifeTime", &RayShoot::LifeTime);
    t.field("Trail", &RayShoot::Trail);
    t.runtime("startPosition", &RayShoot::startPosition);
  });
  RW_REGISTER_TYPE(Spawner, Behaviour, [](TypeBuilder<Spawner>& t) {
    t.field("Objectman", &Spawner::Objectman);
    t.runtime("timeSpawn", &Spawner::timeSpawn);
    t.field("timeSpawnMax", &Spawner::timeSpawnMax);
    t.field("enemyCount", &Spawner::enemyCount);
    t.field("radian", &Spawner::radian);
  });
  TypeRegistry::global().addStatic("MouseLock.mouseLocked", &MouseLock::mouseLocked);
}

}  // namespace rw
