/*
 * Describes the race's components and shared counters to the type registry, member by member.
 * registerRaceTypes() registers the modules it builds on, then the race types, each with Behaviour
 * as its base and a function that lists its members, and last the static values. field() takes
 * members that are set up from outside, runtime() takes state the running race fills in itself,
 * and op() takes methods to be called by name. FieldBounds gives the allowed range of a number or
 * colour. A new member needs a line here before the registry knows of it.
 */
#include "race/RaceModule.h"

#include "ads/AdsModule.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/CoreModule.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/UiText.h"
#include "race/BuoySplash.h"
#include "race/CameraShake.h"
#include "race/CameraSmoothFollow.h"
#include "race/CraftImpact.h"
#include "race/CraftRide.h"
#include "race/CraftSpray.h"
#include "race/HurdleCont.h"
#include "race/JetSkiControls.h"
#include "race/LevelSky.h"
#include "race/MissionComplete.h"
#include "race/PointerButton.h"
#include "race/RaceBot.h"
#include "race/RaceHud.h"
#include "race/RaceSounds.h"
#include "race/RaceState.h"
#include "race/RaceVibration.h"
#include "race/RingGlow.h"
#include "race/RingPointer.h"
#include "race/RocketLauncher.h"
#include "race/SimulationHash.h"
#include "race/SmoothFollow.h"
#include "race/TimeTrial.h"
#include "race/WaterSpray.h"

namespace rw {

void registerRaceTypes() {
  // The modules this one builds on come first.
  registerCoreTypes();
  // Race members refer to types from these modules, such as the Camera in MissionComplete and the
  // UiText in RaceHud, so these registrations stay ahead of the race's own.
  registerRenderTypes();
  registerPhysicsTypes();
  registerAudioTypes();
  registerUiTypes();
  registerAdsTypes();

  registerSimulationProbe();
  RW_REGISTER_TYPE(BuoySplash, Behaviour, [](TypeBuilder<BuoySplash>& t) {
    t.field(RW_MEMBER(spray))
        .field(RW_MEMBER(knock), FieldBounds{0, 90})
        .field(RW_MEMBER(settle), FieldBounds{0, 60});
  });
  RW_REGISTER_TYPE(CameraShake, Behaviour, [](TypeBuilder<CameraShake>& t) {
    t.field(RW_MEMBER(amplitude), FieldBounds{0, 10})
        .field(RW_MEMBER(duration), FieldBounds{0, 10})
        .field(RW_MEMBER(frequency), FieldBounds{0, 200});
    t.op(RW_MEMBER(Shake));
  });
  RW_REGISTER_TYPE(CameraSmoothFollow, Behaviour, [](TypeBuilder<CameraSmoothFollow>& t) {
    t.field(RW_MEMBER(target))
        .field(RW_MEMBER(distance))
        .field(RW_MEMBER(height))
        .field(RW_MEMBER(damping))
        .field(RW_MEMBER(smoothRotation))
        .field(RW_MEMBER(followBehind))
        .field(RW_MEMBER(rotationDamping));
  });
  RW_REGISTER_TYPE(CraftImpact, Behaviour, [](TypeBuilder<CraftImpact>& t) {
    t.field(RW_MEMBER(controls))
        .field(RW_MEMBER(spray))
        .field(RW_MEMBER(shake))
        .field(RW_MEMBER(softSpeed), FieldBounds{0, 200})
        .field(RW_MEMBER(hardSpeed), FieldBounds{0, 200});
  });
  RW_REGISTER_TYPE(CraftRide, Behaviour, [](TypeBuilder<CraftRide>& t) {
    // topSpeed is the only range here that starts above zero: 0.1 rules out zero and negative top
    // speeds, while the other bounded numbers may be 0.
    t.field(RW_MEMBER(controls))
        .field(RW_MEMBER(noseLift), FieldBounds{0, 45})
        .field(RW_MEMBER(planeLift), FieldBounds{0, 2})
        .field(RW_MEMBER(topSpeed), FieldBounds{0.1, 200})
        .field(RW_MEMBER(hullLength), FieldBounds{0, 20})
        .field(RW_MEMBER(hullWidth), FieldBounds{0, 20})
        .field(RW_MEMBER(leanGain), FieldBounds{0, 2})
        .field(RW_MEMBER(maxLean), FieldBounds{0, 80})
        .field(RW_MEMBER(response), FieldBounds{0, 1000});
  });
  RW_REGISTER_TYPE(CraftSpray, Behaviour, [](TypeBuilder<CraftSpray>& t) {
    t.field(RW_MEMBER(controls))
        .field(RW_MEMBER(spray))
        .field(RW_MEMBER(topSpeed), FieldBounds{0.1, 200})
        .field(RW_MEMBER(tailRate), FieldBounds{0, 5000})
        .field(RW_MEMBER(bowRate), FieldBounds{0, 5000})
        .field(RW_MEMBER(minSpeed), FieldBounds{0, 200});
  });
  RW_REGISTER_TYPE(HurdleCont, Behaviour, [](TypeBuilder<HurdleCont>& t) {
    // The number of rings passed is not a member of this component; it is the static registered at
    // the end as HurdleCont.Temp.
    t.runtime(RW_MEMBER(CheckRings));
    t.op(RW_MEMBER(DestroyingFunc));
  });
  // This one list also covers the state its parts work on: RaceClock uses TimeLeft, Clock and
  // Collectables, RaceCourse uses Ring, InsPos, Env, InsPositions and count, and QuitDialog uses
  // QuitPanel.
  RW_REGISTER_TYPE(JetSkiControls, Behaviour, [](TypeBuilder<JetSkiControls>& t) {
    // InsPositions holds a container per level and is set up from outside; InsPos is filled from
    // the chosen container when the course is built, so it is runtime. TimeLeft is a field
    // although it counts down, because it starts as the scene's base time. neddleIndex, MACheck
    // and Sounds are registered names that differ from the C++ members, so a lookup by name needs
    // these spellings.
    t.runtime(RW_MEMBER(speed))
        .runtime(RW_MEMBER(tilt))
        .runtime(RW_MEMBER(count))
        .runtime(RW_MEMBER(child0))
        .runtime(RW_MEMBER(right))
        .runtime(RW_MEMBER(left))
        .runtime(RW_MEMBER(SpeedCheck))
        .runtime(RW_MEMBER(DecelerateCheck))
        .runtime(RW_MEMBER(BrakeCheck))
        .runtime(RW_MEMBER(TurnRightCheck))
        .runtime(RW_MEMBER(TurnLeftCheck))
        .runtime(RW_MEMBER(TurnRightAcc))
        .runtime(RW_MEMBER(TurnLeftAcc))
        .runtime(RW_MEMBER(StartGame))
        .runtime(RW_MEMBER(LightsCheck))
        .field(RW_MEMBER(Ring))
        .runtime(RW_MEMBER(InsPos))
        .field(RW_MEMBER(MenuPanel))
        .field(RW_MEMBER(Hints))
        .field(RW_MEMBER(Lights))
        .runtime(RW_MEMBER(InitialPos))
        .runtime(RW_MEMBER(HintsInt))
        .runtime(RW_MEMBER(LightsInt))
        .field(RW_MEMBER(speedoMeterNeedle))
        .field(RW_MEMBER(needleRotations))
        .field(RW_MEMBER_AS("neddleIndex", needleIndex))
        .runtime(RW_MEMBER(GameOverCheck))
        .runtime(RW_MEMBER_AS("MACheck", MissionAccomplishedCheck))
        .field(RW_MEMBER(LevelRings))
        .field(RW_MEMBER(Music))
        .field(RW_MEMBER(ButtonClick))
        .field(RW_MEMBER_AS("Sounds", SwitchSprites))
        .field(RW_MEMBER(Button))
        .field(RW_MEMBER(Button1))
        .field(RW_MEMBER(Button2))
        .field(RW_MEMBER(Env))
        .field(RW_MEMBER(JetSkiPart))
        .field(RW_MEMBER(Textures))
        .runtime(RW_MEMBER(GameOver))
        .runtime(RW_MEMBER(MissionAccomplished))
        .field(RW_MEMBER(TimeLeft))
        .field(RW_MEMBER(Clock))
        .field(RW_MEMBER(Collectables))
        .field(RW_MEMBER(InsPositions))
        .runtime(RW_MEMBER(crossAdsPanel))
        .field(RW_MEMBER(QuitPanel));
    // Down and Up are the two halves of a held button, so SpeedUp means the speed button was let
    // go: RaceBot calls SpeedDown when the craft is too slow and SpeedUp once it is fast enough.
    t.op(RW_MEMBER(SpeedDown))
        .op(RW_MEMBER(SpeedUp))
        .op(RW_MEMBER(DecelerateDown))
        .op(RW_MEMBER(DecelerateUp))
        .op(RW_MEMBER(BrakeDown))
        .op(RW_MEMBER(BrakeUp))
        .op(RW_MEMBER(TurnRightDown))
        .op(RW_MEMBER(TurnRightUp))
        .op(RW_MEMBER(TurnLeftDown))
        .op(RW_MEMBER(TurnLeftUp))
        .op(RW_MEMBER(ControlTransfer))
        .op(RW_MEMBER(RingInstantiation))
        .op(RW_MEMBER(LightsControl1))
        .op(RW_MEMBER(LightsControl2))
        .op(RW_MEMBER(LightsControl3))
        .op(RW_MEMBER(LightsControl4))
        .op(RW_MEMBER(GameFailed))
        .op(RW_MEMBER(Pause))
        .op(RW_MEMBER(Resume))
        .op(RW_MEMBER(LevelCompleted))
        .op(RW_MEMBER(LoadingPanel))
        .op(RW_MEMBER(MainMenu))
        .op(RW_MEMBER(Restart))
        .op(RW_MEMBER(NextLevel))
        .op(RW_MEMBER(QuitYes))
        .op(RW_MEMBER(QuitNo));
  });
  RW_REGISTER_TYPE(LevelSky, Behaviour, [](TypeBuilder<LevelSky>& t) {
    // The range applies to the colour's components; the default of 0.55, 0.8, 0.95 and 1 lies
    // inside it.
    t.field(RW_MEMBER(background), FieldBounds{0, 1});
  });
  RW_REGISTER_TYPE(MissionComplete, Behaviour, [](TypeBuilder<MissionComplete>& t) {
    // Maincamera is looked up in onStart and so is runtime. CamPos1 has to be assigned; left
    // empty, the finish still runs but without the camera flight.
    t.runtime(RW_MEMBER(MissionCompleteCheck))
        .field(RW_MEMBER(isCamPos))
        .runtime(RW_MEMBER(Maincamera))
        .field(RW_MEMBER(CamPos1));
  });
  RW_REGISTER_TYPE(PointerButton, Behaviour, [](TypeBuilder<PointerButton>& t) {
    // The ops carry the names of the messages the button sends on press and release, so renaming
    // either method would cut the button off.
    t.runtime(RW_MEMBER(MoveForward))
        .field(RW_MEMBER(rl))
        .op(RW_MEMBER(OnPointerDown))
        .op(RW_MEMBER(OnPointerUp));
  });
  RW_REGISTER_TYPE(RaceBot, Behaviour, [](TypeBuilder<RaceBot>& t) {
    // At 180, aimTolerance leaves the turn buttons alone for errors up to 180 degrees either way.
    // cornerMargin scales the speed limit in turns: 1 is the limit itself, and above 1 the bot
    // asks for more speed than the turn allows.
    t.field(RW_MEMBER(aimTolerance), FieldBounds{0, 180})
        .field(RW_MEMBER(cornerMargin), FieldBounds{0, 10});
  });
  RW_REGISTER_TYPE(RaceHud, Behaviour, [](TypeBuilder<RaceHud>& t) {
    // warnSeconds 0 turns the clock's warning off, since the time left would have to be above 0
    // and at most 0. beat 0 keeps the colour change without the swell; beat 2 makes the clock
    // three times its size on the second.
    t.field(RW_MEMBER(controls))
        .field(RW_MEMBER(ringQuota))
        .field(RW_MEMBER(go))
        .field(RW_MEMBER(speed))
        .field(RW_MEMBER(failureReason))
        .field(RW_MEMBER(goSeconds), FieldBounds{0.05, 60})
        .field(RW_MEMBER(warnSeconds), FieldBounds{0, 3600})
        .field(RW_MEMBER(warnColor), FieldBounds{0, 1})
        .field(RW_MEMBER(beat), FieldBounds{0, 2});
  });
  RW_REGISTER_TYPE(RaceSounds, Behaviour, [](TypeBuilder<RaceSounds>& t) {
    // tickBelow has the same range as warnSeconds in RaceHud but is a separate field, so changing
    // one does not move the other.
    t.field(RW_MEMBER(controls))
        .field(RW_MEMBER(engineSource))
        .field(RW_MEMBER(effectsSource))
        .field(RW_MEMBER(clickSource))
        .field(RW_MEMBER(engineLoop))
        .field(RW_MEMBER(ringChime))
        .field(RW_MEMBER(lightBeep))
        .field(RW_MEMBER(goBeep))
        .field(RW_MEMBER(finishFanfare))
        .field(RW_MEMBER(failJingle))
        .field(RW_MEMBER(clockTick))
        .field(RW_MEMBER(hullThump))
        .field(RW_MEMBER(impacts))
        .field(RW_MEMBER(idlePitch), FieldBounds{0.01, 4})
        .field(RW_MEMBER(pitchPerSpeed), FieldBounds{0, 1})
        .field(RW_MEMBER(tickBelow), FieldBounds{0, 3600});
  });
  RW_REGISTER_TYPE(RaceVibration, Behaviour, [](TypeBuilder<RaceVibration>& t) {
    t.field(RW_MEMBER(impacts))
        .field(RW_MEMBER(ringMs))
        .field(RW_MEMBER(softKnockMs))
        .field(RW_MEMBER(hardKnockMs));
  });
  RW_REGISTER_TYPE(RingGlow, Behaviour, [](TypeBuilder<RingGlow>& t) {
    t.field(RW_MEMBER(glow))
        .field(RW_MEMBER(beacon))
        .field(RW_MEMBER(pulseRate), FieldBounds{0, 50})
        .field(RW_MEMBER(pulseGrow), FieldBounds{0, 5});
  });
  RW_REGISTER_TYPE(RingPointer, Behaviour, [](TypeBuilder<RingPointer>& t) {
    t.field(RW_MEMBER(controls))
        .field(RW_MEMBER(arrow))
        .field(RW_MEMBER(distance))
        .field(RW_MEMBER(interfaceRoot))
        .field(RW_MEMBER(arrowSprites))
        .field(RW_MEMBER(insetLeft), FieldBounds{0, 4000})
        .field(RW_MEMBER(insetRight), FieldBounds{0, 4000})
        .field(RW_MEMBER(insetTop), FieldBounds{0, 4000})
        .field(RW_MEMBER(insetBottom), FieldBounds{0, 4000})
        .field(RW_MEMBER(screenMargin), FieldBounds{0, 1000})
        .field(RW_MEMBER(besideMark), FieldBounds{0, 2000});
  });
  // MissionComplete disables this type on the main camera at the finish; CameraSmoothFollow is a
  // separate type that it does not look for.
  RW_REGISTER_TYPE(SmoothFollow, Behaviour, [](TypeBuilder<SmoothFollow>& t) {
    t.field(RW_MEMBER(target))
        .field(RW_MEMBER(distance))
        .field(RW_MEMBER(height))
        .field(RW_MEMBER(heightDamping))
        .field(RW_MEMBER(rotationDamping));
  });
  RW_REGISTER_TYPE(WaterSpray, Behaviour, [](TypeBuilder<WaterSpray>& t) {
    // gravity has the only range in this function that goes below zero, so either sign is
    // accepted.
    t.field(RW_MEMBER(drop))
        .field(RW_MEMBER(material))
        .field(RW_MEMBER(capacity), FieldBounds{0, 1024})
        .field(RW_MEMBER(gravity), FieldBounds{-100, 100})
        .field(RW_MEMBER(drag), FieldBounds{0, 100});
  });
  // The registered name starts with a small letter, unlike the C++ class, and the warning in
  // PointerButton uses the same spelling.
  RW_REGISTER_TYPE_AS("rocketLauncher", RocketLauncher, Behaviour, [](auto& t) {
    t.field(RW_MEMBER(heliFirePosition))
        .field(RW_MEMBER(rocket))
        .field(RW_MEMBER(bullet))
        .field(RW_MEMBER(BulletPos))
        .op(RW_MEMBER(Bullet_shots))
        .op(RW_MEMBER(Missile_shot));
  });
  RW_REGISTER_TYPE(TimeTrial, Behaviour, [](TypeBuilder<TimeTrial>& t) {
    // Members down to RivalGhostObject are state of the running trial; from craft on they are set
    // up from outside.
    t.runtime(RW_MEMBER(BestTime))
        .runtime(RW_MEMBER(LastTime))
        .runtime(RW_MEMBER(Medal))
        .runtime(RW_MEMBER(BestMedal))
        .runtime(RW_MEMBER(NextMedal))
        .runtime(RW_MEMBER(NextMedalTime))
        .runtime(RW_MEMBER(MedalTimes))
        .runtime(RW_MEMBER(SplitDelta))
        .runtime(RW_MEMBER(NewRecord))
        .runtime(RW_MEMBER(GhostActive))
        .runtime(RW_MEMBER(RacingAuthor))
        .runtime(RW_MEMBER(Ghost))
        .runtime(RW_MEMBER(RivalActive))
        .runtime(RW_MEMBER(RivalGhostObject))
        .field(RW_MEMBER(craft))
        .field(RW_MEMBER(ghostTemplate))
        .field(RW_MEMBER(rivalTint), FieldBounds{0, 1})
        .field(RW_MEMBER(best))
        .field(RW_MEMBER(bestText))
        .field(RW_MEMBER(split))
        .field(RW_MEMBER(splitText))
        .field(RW_MEMBER(splitSeconds), FieldBounds{0, 60})
        .field(RW_MEMBER(aheadColor), FieldBounds{0, 1})
        .field(RW_MEMBER(behindColor), FieldBounds{0, 1})
        .field(RW_MEMBER(resultTime))
        .field(RW_MEMBER(resultBest))
        .field(RW_MEMBER(resultMedal))
        .field(RW_MEMBER(newRecordBadge))
        .field(RW_MEMBER(medalMark))
        .field(RW_MEMBER(resultNext))
        .field(RW_MEMBER(nextMark))
        .field(RW_MEMBER(medalSprites))
        .field(RW_MEMBER(noMedalSprite));
    t.op(RW_MEMBER(InstantRestart));
  });
  auto& types = TypeRegistry::global();
  // Statics belong to no component, so they go in by address under a dotted name.
  // RaceCourse::choose() reads this one once, so a change after that does not alter the course
  // being raced.
  types.addStatic("MenuManager.CurrentLevel", &MenuManagerState::CurrentLevel);
  types.addStatic("MenuManager.CurrentRings", &MenuManagerState::CurrentRings);
  // Registered as Temp, this is the count that MissionComplete::onStart sets to 0 and the gate
  // compares with CurrentRings: 4 passed of 5 loses, 5 of 5 wins.
  types.addStatic("HurdleCont.Temp", &HurdleContState::RingsPassed);
}

}  // namespace rw
