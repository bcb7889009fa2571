/*
 * Describes the air-combat components to the type registry, so that scene files and scripted runs
 * can reach their members and operations by name. registerAirCombatTypes first registers the
 * platform modules it depends on, then each component, and last one static flag. Settings go in as
 * fields, some with bounds on the values they take, and working state goes in as runtime members.
 * The TouchScreenVal codec stands ahead of the function because a specialisation must be declared
 * before the code that uses it.
 */
#include "aircombat/AirCombatModule.h"

#include <cstdint>
#include <limits>

#include "aircombat/AIController.h"
#include "aircombat/BattleCenter.h"
#include "aircombat/EnemyDead.h"
#include "aircombat/EnemySpawner.h"
#include "aircombat/FlightBot.h"
#include "aircombat/FlightOnHit.h"
#include "aircombat/FlightSystem.h"
#include "aircombat/FlightView.h"
#include "aircombat/GameManager.h"
#include "aircombat/GameScreens.h"
#include "aircombat/GameUI.h"
#include "aircombat/Indicator.h"
#include "aircombat/MouseLock.h"
#include "aircombat/Plane_AI.h"
#include "aircombat/Plane_Player.h"
#include "aircombat/PlayerController.h"
#include "aircombat/PlayerManager.h"
#include "aircombat/RayShoot.h"
#include "aircombat/Spawner.h"
#include "aircombat/TouchScreenVal.h"
#include "platform/audio/AudioModule.h"
#include "platform/core/CoreModule.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/UiModule.h"
#include "platform/weapons/WeaponsModule.h"

namespace rw {

// Scripted runs read and write the four areas of the player controller as objects.
template <>
struct Codec<TouchScreenVal> {
  // The keys written here are the ones read accepts, so a new member needs adding in both places.
  static Json write(const TouchScreenVal& v) {
    return Json{{"AreaTouch", Codec<Rect>::write(v.AreaTouch)},
                {"controllerPositionTemp", Codec<Vec2>::write(v.controllerPositionTemp)},
                {"controllerPositionNext", Codec<Vec2>::write(v.controllerPositionNext)},
                {"slideVal", Codec<Vec2>::write(v.slideVal)}};
  }
  // Works as a partial update: keys left out keep the value already in *out, so an object holding
  // just slideVal changes nothing else, and an empty object changes nothing at all. Returns an
  // empty string on success, otherwise the reason.
  static std::string read(const Json& j, TouchScreenVal* out, RefResolver& r) {
    if (!j.is_object())
      return "expected an object with AreaTouch, controllerPositionTemp, "
             "controllerPositionNext and slideVal";
    // Edits go to a copy, so a bad key halfway through leaves *out as it was rather than half
    // updated. With a null out the copy starts from the defaults.
    TouchScreenVal v = out ? *out : TouchScreenVal{};
    for (auto& [key, value] : j.items()) {
      std::string err;
      if (key == "AreaTouch")
        err = Codec<Rect>::read(value, &v.AreaTouch, r);
      else if (key == "controllerPositionTemp")
        err = Codec<Vec2>::read(value, &v.controllerPositionTemp, r);
      else if (key == "controllerPositionNext")
        err = Codec<Vec2>::read(value, &v.controllerPositionNext, r);
      else if (key == "slideVal")
        err = Codec<Vec2>::read(value, &v.slideVal, r);
      else
        err = "unknown key \"" + key + "\"";
      // The key is put in front so that the message says which member failed; a key "slide" gives:
      // slide: unknown key "slide". The first failure ends the read.
      if (!err.empty()) return key + ": " + err;
    }
    // Reached only when every key was read without error; a null out makes the call a pure check.
    if (out) *out = v;
    return {};
  }
};

void registerAirCombatTypes() {
  // The modules this one builds on come first.
  registerCoreTypes();
  registerRenderTypes();
  registerPhysicsTypes();
  registerAudioTypes();
  registerUiTypes();
  // EnemyDead below names FlightOnDead as its base, and that class belongs to the weapons module.
  registerWeaponsTypes();

  RW_REGISTER_TYPE(AIController, Behaviour, [](TypeBuilder<AIController>& t) {
    t.field(RW_MEMBER(TargetTag));
    t.runtime(RW_MEMBER(Target));
    t.field(RW_MEMBER(TimeToLock));
    t.field(RW_MEMBER(AttackDirection));
    // Left without bounds; its default is the largest float.
    t.field(RW_MEMBER(DistanceLock));
    t.field(RW_MEMBER(DistanceAttack));
    t.field(RW_MEMBER(BattlePosition));
    t.field(RW_MEMBER(CenterOfBattle));
    t.field(RW_MEMBER(FlyDistance));
    // The pilot's state and timers are runtime members, apart from the tuning values around them,
    // because they change as it flies.
    t.runtime(RW_MEMBER(AIstate));
    t.runtime(RW_MEMBER(WeaponSelected));
    t.field(RW_MEMBER(AttackRate));
    t.runtime(RW_MEMBER(timestatetemp));
    t.runtime(RW_MEMBER(timetolockcount));
    t.runtime(RW_MEMBER(flight));
    t.runtime(RW_MEMBER(attacking));
    t.runtime(RW_MEMBER(directionTurn));
    t.runtime(RW_MEMBER(targetHavior));
    t.runtime(RW_MEMBER(targetpositionTemp));
    t.runtime(RW_MEMBER(dot));
    t.op(RW_MEMBER(turnPosition));
    t.op(RW_MEMBER(gotoCenter));
    t.op(RW_MEMBER(TargetBehaviorCal));
  });
  RW_REGISTER_TYPE(BattleCenter, Behaviour,
                   [](TypeBuilder<BattleCenter>& t) { t.field(RW_MEMBER(FixedFloor)); });
  RW_REGISTER_TYPE(EnemyDead, FlightOnDead,
                   [](TypeBuilder<EnemyDead>& t) { t.field(RW_MEMBER(ScoreAdd)); });
  RW_REGISTER_TYPE(EnemySpawner, Behaviour, [](TypeBuilder<EnemySpawner>& t) {
    t.field(RW_MEMBER(Enabled));
    t.field(RW_MEMBER(Objectman));
    // Negative counts, intervals and sizes mean nothing here; a radius of INT32_MIN could
    // not even be negated.
    t.field(RW_MEMBER(timeSpawn), FieldBounds{0, std::numeric_limits<float>::max()});
    t.field(RW_MEMBER(enemyCount), FieldBounds{0, INT32_MAX});
    t.field(RW_MEMBER(radius), FieldBounds{0, INT32_MAX});
    t.field(RW_MEMBER(Tag));
    t.field(RW_MEMBER(Type));
    t.runtime(RW_MEMBER(timetemp));
    t.runtime(RW_MEMBER(indexSpawn));
  });
  RW_REGISTER_TYPE(FlightBot, Behaviour, [](TypeBuilder<FlightBot>& t) {
    t.field(RW_MEMBER(TargetTag));
    // 0 is allowed and turns the lead off, since FlightBot::aimPoint then returns the target's
    // present position instead of dividing by the speed. At 1000, a target 500 units away moving
    // at 40 units per second gets a first lead of 0.5 s, or 20 units, which a second pass refines.
    t.field(RW_MEMBER(ShotSpeed), FieldBounds{0, 100000});
    // The angle off the nose comes from an arc cosine and so lies between 0 and 180 degrees. The
    // test is a strict less-than, so a cone of 0 holds fire altogether.
    t.field(RW_MEMBER(FireCone), FieldBounds{0, 180});
    // One value serves two tests in FlightBot::fly: beyond it the throttle is full, and nearer
    // than it the bot may fire. At 0 the bot never fires.
    t.field(RW_MEMBER(FireRange), FieldBounds{0, 1000000});
    // Compared with the aircraft's world height, so it may be negative for ground that lies below
    // zero.
    t.field(RW_MEMBER(FloorHeight), FieldBounds{-100000, 100000});
    // Picked afresh on each frame the bot flies, so a value written from outside does not last.
    t.runtime(RW_MEMBER(Target));
  });
  RW_REGISTER_TYPE(FlightOnHit, Behaviour, [](TypeBuilder<FlightOnHit>& t) {
    t.field(RW_MEMBER(Tag));
    t.field(RW_MEMBER(AirportTag));
    t.field(RW_MEMBER(Damage));
    // May be empty, and may hold null clips: the hit is then silent but still does its damage.
    t.field(RW_MEMBER(SoundOnHit));
  });
  RW_REGISTER_TYPE(FlightSystem, Behaviour, [](TypeBuilder<FlightSystem>& t) {
    t.field(RW_MEMBER(Speed));
    t.field(RW_MEMBER(SpeedMax));
    t.field(RW_MEMBER(RotationSpeed));
    t.field(RW_MEMBER(SpeedPitch));
    t.field(RW_MEMBER(SpeedRoll));
    t.field(RW_MEMBER(SpeedYaw));
    t.field(RW_MEMBER(DampingTarget));
    t.field(RW_MEMBER(AutoPilot));
    // The velocity runs at Speed + MoveSpeed, so the defaults give 50 + 10 = 60.
    t.runtime(RW_MEMBER(MoveSpeed));
    t.field(RW_MEMBER(SimpleControl));
    t.field(RW_MEMBER(FollowTarget));
    t.field(RW_MEMBER(PositionTarget));
    t.field(RW_MEMBER(DamageManage));
    t.field(RW_MEMBER(WeaponControl));
    // Differs from the field PositionTarget by case alone, so take care which of the two a scene
    // or script names.
    t.runtime(RW_MEMBER(positionTarget));
    t.runtime(RW_MEMBER(mainRot));
    t.runtime(RW_MEMBER(roll));
    t.runtime(RW_MEMBER(pitch));
    t.runtime(RW_MEMBER(yaw));
    // FlightBot clamps its mouse input to plus or minus these values, x for roll and y for pitch,
    // so a negative one would turn its limits round.
    t.field(RW_MEMBER(LimitAxisControl));
    t.field(RW_MEMBER(FixedX));
    t.field(RW_MEMBER(FixedY));
    t.field(RW_MEMBER(FixedZ));
    t.field(RW_MEMBER(Mess));
    t.field(RW_MEMBER(DirectVelocity));
    t.field(RW_MEMBER(DampingVelocity));
    t.op(RW_MEMBER(TurnControl));
    // SpeedUp is overloaded, so its bare address is ambiguous; each cast picks one overload, and
    // both go in under the same name.
    t.op("SpeedUp", static_cast<void (FlightSystem::*)(float)>(&FlightSystem::SpeedUp));
    t.op("SpeedUp", static_cast<void (FlightSystem::*)()>(&FlightSystem::SpeedUp));
  });
  RW_REGISTER_TYPE(FlightView, Behaviour, [](TypeBuilder<FlightView>& t) {
    t.field(RW_MEMBER(Target));
    t.field(RW_MEMBER(Cameras));
    t.field(RW_MEMBER(FollowSpeedMult));
    t.field(RW_MEMBER(TurnSpeedMult));
    t.runtime(RW_MEMBER(indexCamera));
    t.field(RW_MEMBER(Offset));
    t.runtime(RW_MEMBER(positionTargetUp));
    t.op(RW_MEMBER(SwitchCameras));
    t.op(RW_MEMBER(AddCamera));
  });
  RW_REGISTER_TYPE(GameManager, Behaviour, [](TypeBuilder<GameManager>& t) {
    // Neither counter is a field; GameScreens reads both for the tally on the game-over screen.
    t.runtime(RW_MEMBER(Score));
    t.runtime(RW_MEMBER(Killed));
    t.op(RW_MEMBER(AddScore));
    t.op(RW_MEMBER(GameOver));
  });
  RW_REGISTER_TYPE(GameScreens, Behaviour, [](TypeBuilder<GameScreens>& t) {
    t.field(RW_MEMBER(Backdrop));
    // Dim is a colour that tints the full-screen backdrop, hence the range 0 to 1.
    t.field(RW_MEMBER(Dim), FieldBounds{0, 1});
    t.field(RW_MEMBER(Card));
    t.field(RW_MEMBER(CardSize), FieldBounds{0, 4000});
    // At least 1 because the size is written straight into a font size; TitleSize goes into the
    // label style of the HUD's skin and stays there after the screen is drawn.
    t.field(RW_MEMBER(TitleSize), FieldBounds{1, 400});
    t.field(RW_MEMBER(TallySize), FieldBounds{1, 400});
    // An index into the scene table. It starts at 0 because a negative index stands for a scene
    // opened outside the table, as FlyAgain's test shows.
    t.field(RW_MEMBER(MenuScene), FieldBounds{0, 1000});
    // Both are looked up in onStart. Without ui the screens draw nothing; without game just the
    // tally is left out.
    t.runtime(RW_MEMBER(ui));
    t.runtime(RW_MEMBER(game));
    // These are the methods the two game-over buttons call, so a scripted run can take either way
    // out without a click.
    t.op(RW_MEMBER(FlyAgain));
    t.op(RW_MEMBER(QuitToMenu));
  });
  RW_REGISTER_TYPE(GameUI, Behaviour, [](TypeBuilder<GameUI>& t) {
    // GameScreens sets its title size on this skin too, and falls back to the GUI system's default
    // skin when this is null.
    t.field(RW_MEMBER(skin));
    t.field(RW_MEMBER(Logo));
    // GameScreens draws at 1, game over, and 2, paused, and draws nothing at any other value.
    t.runtime(RW_MEMBER(Mode));
    t.runtime(RW_MEMBER(game));
    t.runtime(RW_MEMBER(play));
    t.runtime(RW_MEMBER(weapon));
  });
  RW_REGISTER_TYPE(Indicator, Behaviour, [](TypeBuilder<Indicator>& t) {
    t.field(RW_MEMBER(TargetTag));
    t.field(RW_MEMBER(NavTexture));
    t.field(RW_MEMBER(Crosshair));
    t.field(RW_MEMBER(Crosshair_in));
    t.field(RW_MEMBER(CrosshairOffset));
    t.field(RW_MEMBER(CrosshairOffset_in));
    t.field(RW_MEMBER(DistanceSee));
    t.field(RW_MEMBER(Alpha));
    t.field(RW_MEMBER(CockpitCamera));
    t.field(RW_MEMBER(PrimaryCameraIndex));
    t.field(RW_MEMBER(Show));
    t.runtime(RW_MEMBER(Mode));
    t.runtime(RW_MEMBER(flight));
    t.runtime(RW_MEMBER(CurrentCamera));
    t.op(RW_MEMBER(DrawNavEnemy));
  });
  // A null describer registers the type by name and base with no members of its own.
  RW_REGISTER_TYPE(Plane_AI, Behaviour, nullptr);
  RW_REGISTER_TYPE(Plane_Player, Behaviour, nullptr);
  RW_REGISTER_TYPE(PlayerController, Behaviour, [](TypeBuilder<PlayerController>& t) {
    // FlightBot steers through this reference and lets go of its input axes while it is null or
    // Active is false.
    t.runtime(RW_MEMBER(flight));
    t.runtime(RW_MEMBER(View));
    t.field(RW_MEMBER(Active));
    t.field(RW_MEMBER(SimpleControl));
    t.field(RW_MEMBER(Acceleration));
    t.field(RW_MEMBER(AccelerationSensitivity));
    // This and the next three are the touch areas that travel through the TouchScreenVal codec
    // above.
    t.runtime(RW_MEMBER(controllerTouch));
    t.runtime(RW_MEMBER(fireTouch));
    t.runtime(RW_MEMBER(switchTouch));
    t.runtime(RW_MEMBER(sliceTouch));
    t.runtime(RW_MEMBER(directVelBack));
    t.field(RW_MEMBER(skin));
    t.field(RW_MEMBER(ShowHowto));
    t.field(RW_MEMBER(DesktopControls));
    t.runtime(RW_MEMBER(desktopInUse));
    t.op(RW_MEMBER(MobileController));
    t.op(RW_MEMBER(DesktopController));
  });
  RW_REGISTER_TYPE(PlayerManager, Behaviour, [](TypeBuilder<PlayerManager>& t) {
    t.runtime(RW_MEMBER(PlayerControl));
    t.runtime(RW_MEMBER(Indicate));
  });
  RW_REGISTER_TYPE(RayShoot, DamageBase, [](TypeBuilder<RayShoot>& t) {
    t.field(RW_MEMBER(Range));
    t.runtime(RW_MEMBER(AimPoint));
    t.field(RW_MEMBER(Explosion));
    t.field(RW_MEMBER(LifeTime));
    t.field(RW_MEMBER(Trail));
    t.runtime(RW_MEMBER(startPosition));
  });
  RW_REGISTER_TYPE(Spawner, Behaviour, [](TypeBuilder<Spawner>& t) {
    t.field(RW_MEMBER(Objectman));
    // Runtime here, although EnemySpawner has a field of the same name; the setting of this class
    // is timeSpawnMax.
    t.runtime(RW_MEMBER(timeSpawn));
    // timeSpawnMax keeps its whole range: 0 or less means every 10th frame.
    t.field(RW_MEMBER(timeSpawnMax));
    t.field(RW_MEMBER(enemyCount), FieldBounds{0, std::numeric_limits<float>::max()});
    t.field(RW_MEMBER(radian), FieldBounds{0, INT32_MAX});
  });
  // MouseLock adds just this static flag, passed by address; no component type is registered for
  // it here.
  TypeRegistry::global().addStatic("MouseLock.mouseLocked", &MouseLock::mouseLocked);
}

}  // namespace rw
