#include "race/JetSkiControls.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "ads/AdsManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/PreferenceStore.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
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

constexpr size_t kInRacePanel = 0;
constexpr size_t kPausePanel = 1;
constexpr size_t kFailurePanel = 2;
constexpr size_t kCompletePanel = 3;
constexpr size_t kLoadingPanel = 5;
constexpr int kNoPanel = -1;
constexpr size_t kHiddenPanels = 5;  // panels 0..4 are hidden by every panel change

template <class T>
T* at(const std::vector<Ref<T>>& list, size_t i) {
  return i < list.size() ? list[i].get() : nullptr;
}

Quat rollAbout(float degrees) { return Quat::angleAxis(degrees, Vec3::forward()); }
Quat dialAngle(float degrees) { return Quat::angleAxis(degrees, Vec3(0, 0, 1)); }

}  // namespace

int32_t JetSkiControls::raceLevel() {
  return std::clamp<int32_t>(MenuManagerState::CurrentLevel, 0, kLevels - 1);
}

int32_t JetSkiControls::tiltCont() const { return engine().prefs().getInt(prefkeys::TiltCont); }

// ---- Physics step ----------------------------------------------------------------

void JetSkiControls::onPhysicsStep() {
  driveInput_ = driveInputSource_->sample(*this);
  if (engine().input().getKeyDown(Key::Escape)) toggleQuitPanel();
  drive(driveInput_, engine().deltaTime());
}

void JetSkiControls::setDriveInputSource(std::shared_ptr<DriveInputSource> source) {
  driveInputSource_ = source ? std::move(source) : std::make_shared<LiveDriveInput>();
}

// The steps run in this order whatever the input; the steering mode is the one sampled for
// this step, so a switch made since the last step applies at once.
void JetSkiControls::drive(const DriveInput& in, float dt) {
  moveCraft(dt);
  if (!StartGame) return;
  if (in.TiltCont == 0) buttonRoll(in, dt);
  applySpeedInputs(in);
  if (in.TiltCont == 0) buttonTurning(in);
  if (in.TiltCont == 1) tiltSteering(in, dt);
}

void JetSkiControls::toggleQuitPanel() {
  SceneObject* panel = QuitPanel.get();
  if (!panel) {
    // Without a dialog there would be no way back from a frozen game.
    logWarning("JetSkiControls: no quit panel; Escape ignored");
    return;
  }
  if (panel->activeSelf()) {
    closeQuitDialog();
  } else {
    timeScaleUnderDialog_ = engine().timeScale();
    engine().setTimeScale(0);
    panel->setActive(true);
  }
}

bool JetSkiControls::quitDialogOpen() const {
  const SceneObject* panel = QuitPanel.get();
  return panel && panel->activeSelf();
}

// The dialog hands back the race as it found it, or as a panel opened beneath it left it:
// over a running race time runs again, over the pause or failure panel it stays still.
// With no dialog up there is nothing to hand back.
void JetSkiControls::closeQuitDialog() {
  if (!quitDialogOpen()) return;
  setActive(QuitPanel, false);
  engine().setTimeScale(timeScaleUnderDialog_);
}

void JetSkiControls::setRaceTimeScale(float scale) {
  if (quitDialogOpen())
    timeScaleUnderDialog_ = scale;
  else
    engine().setTimeScale(scale);
}

void JetSkiControls::moveCraft(float dt) {
  Transform& t = transform();
  Vec3 target = t.position() + t.forward() * (speed * dt);
  if (auto* body = object().getComponent<RigidBody>()) {
    body->movePosition(target);
    return;
  }
  if (!warnedNoBody_) {
    logWarning("JetSkiControls: the craft has no rigid body; moving its transform instead");
    warnedNoBody_ = true;
  }
  t.setPosition(target);
}

void JetSkiControls::rollModel(float rate, float dt) {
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
  if (in.BrakeCheck) {
    if (speed < 0)
      speed += kBrakeStep;
    else if (speed > 0)
      speed -= kBrakeStep;
  }
  if ((in.keyW || in.SpeedCheck) && speed <= kMaxForwardSpeed) speed += kAccelerateStep;
  if ((in.keyS || in.DecelerateCheck) && speed >= kMaxReverseSpeed) speed += kReverseStep;
}

void JetSkiControls::buttonTurning(const DriveInput& in) {
  if (in.keyD || in.TurnRightCheck) {
    if (tilt <= 32 && tilt >= -30) tilt -= kTiltStep;
    transform().rotate(Vec3::up(), kYawStep);
    if (!right) {
      right = true;
      left = false;
    }
  } else if (right) {
    right = false;
  }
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
  tilt = x * kTiltRollFactor;
  transform().rotate(Vec3::up(), x * kYawStep);
  rollModel(100.f, dt);
}

void JetSkiControls::onCollisionBegin(const Collision& collision) {
  SceneObject* other = collision.object;
  SceneObject* parent = other ? other->parent() : nullptr;
  if (parent && parent->compareTag("Boundary")) speed = kBoundarySpeed;
}

// ---- Steering switch -------------------------------------------------------------

void JetSkiControls::ControlTransfer() {
  playClick(ButtonClick, Button);
  PreferenceStore& prefs = engine().prefs();
  if (prefs.getInt(prefkeys::TiltCont) == 0) {
    prefs.setInt(prefkeys::TiltCont, 1);
    return;
  }
  if (prefs.getInt(prefkeys::TiltCont) == 1) prefs.setInt(prefkeys::TiltCont, 0);
}

// ---- Race start ------------------------------------------------------------------

void JetSkiControls::onStart() {
  crossAdsPanel = engine().findObject("CrossAdsPanel");
  setCrossAds(false);
  AdsManager::Call(&AdsManager::HideBanner);
  const bool buttons = tiltCont() != 1;
  setActive(Button1, buttons);
  setActive(Button2, buttons);
  setupAudio();
  const int32_t level = raceLevel();
  if (level != MenuManagerState::CurrentLevel)
    logWarning("Race: level " + std::to_string(MenuManagerState::CurrentLevel) +
               " does not exist; racing level " + std::to_string(level) + " instead");
  buildEnvironment(level);
  collectRingPositions(level);
  paintCraft();
  LightsCheck = true;
  HintsInt = 0;
  engine().setTimeScale(1);
  count = 0;
  if (!StartGame && level == 0 && at(Hints, 0) && !at(Hints, 0)->activeSelf())
    at(Hints, 0)->setActive(true);
  speed = 0;
  tilt = 0;
  right = false;
  left = false;
  child0 = transform().child(0);
  GameOver = false;
  MissionAccomplished = false;
  StartGame = false;
  if (level >= 1) TimeLeft += kTimeBonus[level];
}

void JetSkiControls::setupAudio() {
  const PreferenceStore& prefs = engine().prefs();
  if (AudioSource* music = audioSourceOf(Music)) music->mute = prefs.getInt(prefkeys::IsMusic) == 1;
  if (AudioSource* clicks = audioSourceOf(ButtonClick))
    clicks->mute = prefs.getInt(prefkeys::IsSound) == 1;
}

void JetSkiControls::buildEnvironment(int32_t level) {
  Template* env = static_cast<size_t>(level) < Env.size() ? Env[level].get() : nullptr;
  if (!env) {
    logError("JetSkiControls: no environment for level " + std::to_string(level));
    return;
  }
  engine().instantiate(*env, env->position(), Quat::identity());
}

void JetSkiControls::collectRingPositions(int32_t level) {
  for (size_t f = 0; f < static_cast<size_t>(kLevels); ++f) {
    if (f != static_cast<size_t>(level)) continue;
    Transform* container = at(InsPositions, f);
    if (!container) {
      logError("JetSkiControls: no ring positions for level " + std::to_string(level));
      continue;
    }
    container->object().setActive(true);
    for (Transform* p : container->children()) InsPos.push_back(p);
  }
}

void JetSkiControls::paintCraft() {
  if (Textures.empty()) return;
  int32_t paint = engine().prefs().getInt(prefkeys::SelectedTexture);
  if (paint < 0 || static_cast<size_t>(paint) >= Textures.size()) {
    logWarning("JetSkiControls: saved paint " + std::to_string(paint) +
               " does not exist; using paint 0");
    paint = 0;
  }
  paintCraftParts(JetSkiPart, Textures[static_cast<size_t>(paint)]);
}

// ---- Every frame -----------------------------------------------------------------

void JetSkiControls::onFrame() {
  if (UiText* counter = Collectables.get()) counter->text = std::to_string(HurdleContState::Temp);
  updateNeedle();
  updateStartGate();
  updateClock();
  if (GameOver && GameOverCheck) {
    GameFailed();
    GameOverCheck = false;
  }
  if (MissionAccomplished && MACheck) {
    invoke("LevelCompleted", 2.f);
    MACheck = false;
  }
}

void JetSkiControls::updateNeedle() {
  Transform* needle = speedoMeterNeedle.get();
  if (!needle) return;
  if (speed > 2 && speed <= kMaxForwardSpeed && SpeedCheck)
    needle->setRotation(Quat::slerp(needle->rotation(), dialAngle(kNeedleFull), speed * 0.0001f));
  if (speed == 2) needle->setRotation(dialAngle(kNeedleBump));
  if (DecelerateCheck || BrakeCheck)
    needle->setRotation(Quat::slerp(needle->rotation(), dialAngle(kNeedleRest), 0.1f));
}

void JetSkiControls::updateStartGate() {
  const bool open = raceLevel() != 0 || StartGame || engine().activeSceneIndex() != scenes::Race ||
                    HintsInt >= static_cast<int32_t>(Hints.size());
  if (open) {
    if (!LightsCheck || lightsStarted_) return;
    lightsStarted_ = true;
    if (SceneObject* first = at(Lights, 0)) first->setActive(true);
    invoke("LightsControl1", 1.f);
    invoke("LightsControl2", 2.f);
    invoke("LightsControl3", 3.f);
    invoke("LightsControl4", 4.f);
    return;
  }
  // A tap anywhere turns the card, but not one on the quit dialog, which lies over it.
  if (HintsInt < 0 || quitDialogOpen() || !engine().input().primaryPointerDown()) return;
  SceneObject* card = at(Hints, static_cast<size_t>(HintsInt));
  if (!card || !card->activeSelf()) return;
  card->setActive(false);
  ++HintsInt;
  if (SceneObject* next = at(Hints, static_cast<size_t>(HintsInt))) next->setActive(true);
}

void JetSkiControls::updateClock() {
  if (TimeLeft > 0) {
    if (StartGame && !MissionAccomplished) TimeLeft -= engine().deltaTime();
  } else {
    TimeLeft = 0;
    GameOver = true;
  }
  if (UiText* clock = Clock.get()) {
    // The last frame before time-out may dip below zero; the clock never shows a minus.
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", std::max(TimeLeft, 0.f));
    clock->text = text;
  }
}

// ---- Start lights ----------------------------------------------------------------

void JetSkiControls::lightAfter(size_t previous) {
  SceneObject* lit = at(Lights, previous);
  SceneObject* next = at(Lights, previous + 1);
  if (lit && lit->activeSelf() && next) next->setActive(true);
}

void JetSkiControls::LightsControl1() { lightAfter(0); }
void JetSkiControls::LightsControl2() { lightAfter(1); }
void JetSkiControls::LightsControl3() { lightAfter(2); }

void JetSkiControls::LightsControl4() {
  SceneObject* first = at(Lights, 0);
  if (first && first->activeSelf())
    for (size_t i = 0; i < 4; ++i) setActive(i < Lights.size() ? Lights[i] : nullptr, false);
  StartGame = true;
  LightsCheck = false;
}

// ---- Panels ----------------------------------------------------------------------

void JetSkiControls::setActive(const Ref<SceneObject>& o, bool active) {
  if (SceneObject* obj = o.get()) obj->setActive(active);
}

void JetSkiControls::setCrossAds(bool active) { setActive(crossAdsPanel, active); }

void JetSkiControls::hidePanel(size_t i) {
  SceneObject* panel = at(MenuPanel, i);
  if (panel && panel->activeSelf()) panel->setActive(false);
}

void JetSkiControls::showPanel(size_t i) {
  SceneObject* panel = at(MenuPanel, i);
  if (!panel) {
    logWarning("JetSkiControls: race panel " + std::to_string(i) + " is missing");
    return;
  }
  if (!panel->activeSelf()) panel->setActive(true);
}

void JetSkiControls::showOnly(int shown) {
  for (size_t i = 0; i < kHiddenPanels; ++i) {
    if (static_cast<int>(i) == shown)
      showPanel(i);
    else
      hidePanel(i);
  }
}

void JetSkiControls::GameFailed() {
  setCrossAds(true);
  AdsManager::Call(&AdsManager::ShowLumoOrInterstitialAd);
  AdsManager::Call(&AdsManager::ShowBannerAtTopCenter);
  showOnly(static_cast<int>(kFailurePanel));
  setRaceTimeScale(0);
}

void JetSkiControls::Pause() {
  setCrossAds(true);
  AdsManager::Call(&AdsManager::ShowBannerAtTopCenter);
  AdsManager::Call(&AdsManager::ShowLumoOrInterstitialAd);
  playClick(ButtonClick, Button);
  showOnly(static_cast<int>(kPausePanel));
  setRaceTimeScale(0);
}

void JetSkiControls::Resume() {
  setCrossAds(false);
  AdsManager::Call(&AdsManager::HideBanner);
  setRaceTimeScale(1);
  playClick(ButtonClick, Button);
  showOnly(static_cast<int>(kInRacePanel));
}

void JetSkiControls::LevelCompleted() {
  setCrossAds(true);
  AdsManager::Call(&AdsManager::ShowBannerAtTopCenter);
  AdsManager::Call(&AdsManager::ShowLumoOrInterstitialAd);
  showOnly(static_cast<int>(kCompletePanel));
  if (isLastLevel()) offerLastLevelChoices();
}

void JetSkiControls::offerLastLevelChoices() {
  // After the tenth course there is no next level: the panel's Next buttons go and
  // whatever else it offers (the main menu) stays.
  SceneObject* panel = at(MenuPanel, kCompletePanel);
  if (!panel) return;
  std::vector<UiButton*> buttons;
  std::vector<SceneObject*> pending{panel};
  while (!pending.empty()) {
    SceneObject* o = pending.back();
    pending.pop_back();
    if (auto* b = o->getComponent<UiButton>()) buttons.push_back(b);
    for (Transform* c : o->transform().children()) pending.push_back(&c->object());
  }
  bool hidden = false;
  for (UiButton* b : buttons)
    for (const UiBinding& binding : b->onClick)
      if (binding.op == "NextLevel" && b->object().activeSelf()) {
        b->object().setActive(false);
        hidden = true;
      }
  if (hidden) closeUpColumn(*panel);
}

void JetSkiControls::closeUpColumn(SceneObject& panel) {
  // The panel's buttons stand in one column; with one gone, the rest keep their spacing
  // and gather about the column's middle, so no hole shows where it was.
  std::vector<UiRect*> all, shown;
  for (Transform* c : panel.transform().children()) {
    SceneObject& o = c->object();
    auto* rect = o.getComponent<UiRect>();
    if (!rect || !o.getComponent<UiButton>()) continue;
    all.push_back(rect);
    if (o.activeSelf()) shown.push_back(rect);
  }
  if (all.size() < 2 || shown.empty() || shown.size() == all.size()) return;
  float top = all.front()->offset.y, bottom = top, sum = 0;
  for (UiRect* r : all) {
    top = std::max(top, r->offset.y);
    bottom = std::min(bottom, r->offset.y);
    sum += r->offset.y;
  }
  const float middle = sum / static_cast<float>(all.size());
  const float step = (top - bottom) / static_cast<float>(all.size() - 1);
  std::sort(shown.begin(), shown.end(),
            [](const UiRect* a, const UiRect* b) { return a->offset.y > b->offset.y; });
  const float first = middle + step * static_cast<float>(shown.size() - 1) / 2;
  for (size_t i = 0; i < shown.size(); ++i)
    shown[i]->offset.y = first - step * static_cast<float>(i);
}

void JetSkiControls::LoadingPanel() {
  showOnly(kNoPanel);
  showPanel(kLoadingPanel);
}

// ---- Navigation ------------------------------------------------------------------

void JetSkiControls::MainMenu() {
  AdsManager::Call(&AdsManager::ShowLumoOrInterstitialAd);
  engine().setTimeScale(1);
  playClick(ButtonClick, Button);
  LoadingPanel();
  engine().loadScene(scenes::Start);
}

void JetSkiControls::Restart() {
  AdsManager::Call(&AdsManager::ShowLumoOrInterstitialAd);
  engine().setTimeScale(1);
  playClick(ButtonClick, Button);
  engine().loadScene(engine().activeSceneIndex());
}

void JetSkiControls::NextLevel() {
  AdsManager::Call(&AdsManager::ShowLumoOrInterstitialAd);
  engine().setTimeScale(1);
  const bool last = isLastLevel();
  if (!last) MenuManagerState::CurrentLevel = raceLevel() + 1;
  playClick(ButtonClick, Button);
  LoadingPanel();
  engine().prefs().setInt(prefkeys::NextMission, 1);
  if (last) {
    // There is no course past the last one: the front end opens on the level selection.
    logInfo("Race: no level after level " + std::to_string(kLevels - 1) +
            "; back to the level selection");
    engine().loadScene(scenes::Start);
    return;
  }
  engine().loadScene(scenes::Race);
}

void JetSkiControls::QuitYes() {
  playClick(ButtonClick, Button);
  quitGame(engine());
}

void JetSkiControls::QuitNo() {
  playClick(ButtonClick, Button);
  AdsManager::Call(&AdsManager::ShowLumoOrInterstitialAd);
  closeQuitDialog();
}

// ---- Rings -----------------------------------------------------------------------

void JetSkiControls::RingInstantiation() {
  Transform* place = count >= 0 ? at(InsPos, static_cast<size_t>(count)) : nullptr;
  if (!Ring || !place) {
    logWarning("JetSkiControls: no ring or ring position " + std::to_string(count));
    return;
  }
  engine().instantiate(*Ring, place->position(), place->rotation());
  ++count;
}

}  // namespace rw
