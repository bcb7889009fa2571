#include "race/RaceModule.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiText.h"
#include "race/CameraSmoothFollow.h"
#include "race/HurdleCont.h"
#include "race/JetSkiControls.h"
#include "race/LevelSky.h"
#include "race/MissionComplete.h"
#include "race/PointerButton.h"
#include "race/RaceBot.h"
#include "race/RaceSounds.h"
#include "race/RaceState.h"
#include "race/SmoothFollow.h"
#include "race/rocketLauncher.h"

namespace rw {

void registerRaceTypes() {
  RW_REGISTER_TYPE(CameraSmoothFollow, Behaviour, [](TypeBuilder<CameraSmoothFollow>& t) {
    t.field("target", &CameraSmoothFollow::target)
        .field("distance", &CameraSmoothFollow::distance)
        .field("height", &CameraSmoothFollow::height)
        .field("damping", &CameraSmoothFollow::damping)
        .field("smoothRotation", &CameraSmoothFollow::smoothRotation)
        .field("followBehind", &CameraSmoothFollow::followBehind)
        .field("rotationDamping", &CameraSmoothFollow::rotationDamping);
  });
  RW_REGISTER_TYPE(HurdleCont, Behaviour, [](TypeBuilder<HurdleCont>& t) {
    t.runtime("CheckRings", &HurdleCont::CheckRings);
    t.op("DestroyingFunc", &HurdleCont::DestroyingFunc);
  });
  RW_REGISTER_TYPE(JetSkiControls, Behaviour, [](TypeBuilder<JetSkiControls>& t) {
    t.runtime("speed", &JetSkiControls::speed)
        .runtime("tilt", &JetSkiControls::tilt)
        .runtime("count", &JetSkiControls::count)
        .runtime("child0", &JetSkiControls::child0)
        .runtime("right", &JetSkiControls::right)
        .runtime("left", &JetSkiControls::left)
        .runtime("SpeedCheck", &JetSkiControls::SpeedCheck)
        .runtime("DecelerateCheck", &JetSkiControls::DecelerateCheck)
        .runtime("BrakeCheck", &JetSkiControls::BrakeCheck)
        .runtime("TurnRightCheck", &JetSkiControls::TurnRightCheck)
        .runtime("TurnLeftCheck", &JetSkiControls::TurnLeftCheck)
        .runtime("TurnRightAcc", &JetSkiControls::TurnRightAcc)
        .runtime("TurnLeftAcc", &JetSkiControls::TurnLeftAcc)
        .runtime("StartGame", &JetSkiControls::StartGame)
        .runtime("LightsCheck", &JetSkiControls::LightsCheck)
        .field("Ring", &JetSkiControls::Ring)
        .runtime("InsPos", &JetSkiControls::InsPos)
        .field("MenuPanel", &JetSkiControls::MenuPanel)
        .field("Hints", &JetSkiControls::Hints)
        .field("Lights", &JetSkiControls::Lights)
        .runtime("InitialPos", &JetSkiControls::InitialPos)
        .runtime("HintsInt", &JetSkiControls::HintsInt)
        .runtime("LightsInt", &JetSkiControls::LightsInt)
        .field("speedoMeterNeedle", &JetSkiControls::speedoMeterNeedle)
        .field("needleRotations", &JetSkiControls::needleRotations)
        .field("neddleIndex", &JetSkiControls::neddleIndex)
        .runtime("GameOverCheck", &JetSkiControls::GameOverCheck)
        .runtime("MACheck", &JetSkiControls::MACheck)
        .field("LevelRings", &JetSkiControls::LevelRings)
        .field("Music", &JetSkiControls::Music)
        .field("ButtonClick", &JetSkiControls::ButtonClick)
        .field("Sounds", &JetSkiControls::Sounds)
        .field("Button", &JetSkiControls::Button)
        .field("Button1", &JetSkiControls::Button1)
        .field("Button2", &JetSkiControls::Button2)
        .field("Env", &JetSkiControls::Env)
        .field("JetSkiPart", &JetSkiControls::JetSkiPart)
        .field("Textures", &JetSkiControls::Textures)
        .runtime("GameOver", &JetSkiControls::GameOver)
        .runtime("MissionAccomplished", &JetSkiControls::MissionAccomplished)
        .field("TimeLeft", &JetSkiControls::TimeLeft)
        .field("Clock", &JetSkiControls::Clock)
        .field("Collectables", &JetSkiControls::Collectables)
        .field("InsPositions", &JetSkiControls::InsPositions)
        .runtime("crossAdsPanel", &JetSkiControls::crossAdsPanel)
        .field("QuitPanel", &JetSkiControls::QuitPanel);
    t.op("SpeedDown", &JetSkiControls::SpeedDown)
        .op("SpeedUp", &JetSkiControls::SpeedUp)
        .op("DecelerateDown", &JetSkiControls::DecelerateDown)
        .op("DecelerateUp", &JetSkiControls::DecelerateUp)
        .op("BrakeDown", &JetSkiControls::BrakeDown)
        .op("BrakeUp", &JetSkiControls::BrakeUp)
        .op("TurnRightDown", &JetSkiControls::TurnRightDown)
        .op("TurnRightUp", &JetSkiControls::TurnRightUp)
        .op("TurnLeftDown", &JetSkiControls::TurnLeftDown)
        .op("TurnLeftUp", &JetSkiControls::TurnLeftUp)
        .op("ControlTransfer", &JetSkiControls::ControlTransfer)
        .op("RingInstantiation", &JetSkiControls::RingInstantiation)
        .op("LightsControl1", &JetSkiControls::LightsControl1)
        .op("LightsControl2", &JetSkiControls::LightsControl2)
        .op("LightsControl3", &JetSkiControls::LightsControl3)
        .op("LightsControl4", &JetSkiControls::LightsControl4)
        .op("GameFailed", &JetSkiControls::GameFailed)
        .op("Pause", &JetSkiControls::Pause)
        .op("Resume", &JetSkiControls::Resume)
        .op("LevelCompleted", &JetSkiControls::LevelCompleted)
        .op("LoadingPanel", &JetSkiControls::LoadingPanel)
        .op("MainMenu", &JetSkiControls::MainMenu)
        .op("Restart", &JetSkiControls::Restart)
        .op("NextLevel", &JetSkiControls::NextLevel)
        .op("QuitYes", &JetSkiControls::QuitYes)
        .op("QuitNo", &JetSkiControls::QuitNo);
  });
  RW_REGISTER_TYPE(LevelSky, Behaviour,
                   [](TypeBuilder<LevelSky>& t) { t.field("background", &LevelSky::background); });
  RW_REGISTER_TYPE(MissionComplete, Behaviour, [](TypeBuilder<MissionComplete>& t) {
    t.runtime("MissionCompleteCheck", &MissionComplete::MissionCompleteCheck)
        .field("isCamPos", &MissionComplete::isCamPos)
        .runtime("Maincamera", &MissionComplete::Maincamera)
        .field("CamPos1", &MissionComplete::CamPos1);
  });
  RW_REGISTER_TYPE(PointerButton, Behaviour, [](TypeBuilder<PointerButton>& t) {
    t.runtime("MoveForward", &PointerButton::MoveForward)
        .field("rl", &PointerButton::rl)
        .op("OnPointerDown", &PointerButton::OnPointerDown)
        .op("OnPointerUp", &PointerButton::OnPointerUp);
  });
  RW_REGISTER_TYPE(RaceBot, Behaviour, [](TypeBuilder<RaceBot>& t) {
    t.field("aimTolerance", &RaceBot::aimTolerance).field("cornerMargin", &RaceBot::cornerMargin);
  });
  RW_REGISTER_TYPE(RaceSounds, Behaviour, [](TypeBuilder<RaceSounds>& t) {
    t.field("controls", &RaceSounds::controls)
        .field("engineSource", &RaceSounds::engineSource)
        .field("effectsSource", &RaceSounds::effectsSource)
        .field("clickSource", &RaceSounds::clickSource)
        .field("engineLoop", &RaceSounds::engineLoop)
        .field("ringChime", &RaceSounds::ringChime)
        .field("lightBeep", &RaceSounds::lightBeep)
        .field("goBeep", &RaceSounds::goBeep)
        .field("finishFanfare", &RaceSounds::finishFanfare)
        .field("failJingle", &RaceSounds::failJingle)
        .field("idlePitch", &RaceSounds::idlePitch)
        .field("pitchPerSpeed", &RaceSounds::pitchPerSpeed);
  });
  RW_REGISTER_TYPE(SmoothFollow, Behaviour, [](TypeBuilder<SmoothFollow>& t) {
    t.field("target", &SmoothFollow::target)
        .field("distance", &SmoothFollow::distance)
        .field("height", &SmoothFollow::height)
        .field("heightDamping", &SmoothFollow::heightDamping)
        .field("rotationDamping", &SmoothFollow::rotationDamping);
  });
  RW_REGISTER_TYPE(rocketLauncher, Behaviour, [](TypeBuilder<rocketLauncher>& t) {
    t.field("heliFirePosition", &rocketLauncher::heliFirePosition)
        .field("rocket", &rocketLauncher::rocket)
        .field("bullet", &rocketLauncher::bullet)
        .field("BulletPos", &rocketLauncher::BulletPos)
        .op("Bullet_shots", &rocketLauncher::Bullet_shots)
        .op("Missile_shot", &rocketLauncher::Missile_shot);
  });
  auto& types = TypeRegistry::global();
  types.addStatic("MenuManager.CurrentLevel", &MenuManagerState::CurrentLevel);
  types.addStatic("MenuManager.CurrentRings", &MenuManagerState::CurrentRings);
  types.addStatic("HurdleCont.Temp", &HurdleContState::Temp);
}

}  // namespace rw
