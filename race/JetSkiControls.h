// JetSkiControls: the player's jet ski and the race around it. The craft is not
// driven by forces: it carries a scalar speed raised and lowered in fixed steps,
// is moved along its own forward axis by that speed every physics step, turns in
// fixed yaw steps, and rolls its visible model (its first child) by a tilt angle.
// The same component runs the race flow: level set-up at start, hint cards, start
// lights, clock, ring counter, speedometer, panels, navigation and the quit dialog.
//
// Depends on: core, physics (RigidBody, contacts), audio (click and music sources),
// render (paint textures), ui (clock and counter texts), the ad manager.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/render/Texture.h"
#include "race/DriveInput.h"
#include "race/RaceState.h"

namespace rw {

class UiText;

class JetSkiControls : public Behaviour {
 public:
  // ---- Fields, in declared order ----
  float speed = 0;    // world units per second along the craft's forward axis
  float tilt = 0;     // roll of the visible model, degrees
  int32_t count = 0;  // rings spawned so far: index of the next ring position
  Ref<Transform> child0;
  bool right = false;
  bool left = false;
  bool SpeedCheck = false;
  bool DecelerateCheck = false;
  bool BrakeCheck = false;
  bool TurnRightCheck = false;
  bool TurnLeftCheck = false;
  bool TurnRightAcc = false;
  bool TurnLeftAcc = false;
  bool StartGame = false;
  bool LightsCheck = true;
  std::shared_ptr<Template> Ring;
  std::vector<Ref<Transform>> InsPos;
  std::vector<Ref<SceneObject>> MenuPanel;
  std::vector<Ref<SceneObject>> Hints;
  std::vector<Ref<SceneObject>> Lights;
  Vec3 InitialPos{};
  int32_t HintsInt = 0;
  int32_t LightsInt = 0;
  Ref<Transform> speedoMeterNeedle;
  std::vector<float> needleRotations;
  int32_t neddleIndex = 0;
  bool GameOverCheck = true;
  bool MACheck = true;
  std::vector<int32_t> LevelRings;
  Ref<SceneObject> Music;
  Ref<SceneObject> ButtonClick;
  std::vector<std::shared_ptr<Sprite>> Sounds;
  std::shared_ptr<AudioClip> Button;
  Ref<SceneObject> Button1;
  Ref<SceneObject> Button2;
  std::vector<std::shared_ptr<Template>> Env;
  std::vector<Ref<SceneObject>> JetSkiPart;
  std::vector<std::shared_ptr<Texture>> Textures;
  bool GameOver = false;
  bool MissionAccomplished = false;
  float TimeLeft = 0;  // seconds on the race clock
  Ref<UiText> Clock;
  Ref<UiText> Collectables;
  std::vector<Ref<Transform>> InsPositions;
  Ref<SceneObject> crossAdsPanel;
  Ref<SceneObject> QuitPanel;

  // Seconds added to the base time, by level.
  static constexpr int kLevels = 10;
  static constexpr float kTimeBonus[kLevels] = {0, 5, 7, 10, 15, 25, 35, 40, 50, 60};

  // ---- Hooks ----
  void onStart() override;
  void onFrame() override;
  void onPhysicsStep() override;
  void onCollisionBegin(const Collision& collision) override;

  // ---- Hold buttons: Down on press, Up on release ----
  void SpeedDown() { SpeedCheck = true; }
  void SpeedUp() { SpeedCheck = false; }
  void DecelerateDown() { DecelerateCheck = true; }
  void DecelerateUp() { DecelerateCheck = false; }
  void BrakeDown() { BrakeCheck = true; }
  void BrakeUp() { BrakeCheck = false; }
  void TurnRightDown() { TurnRightCheck = true; }
  void TurnRightUp() { TurnRightCheck = false; }
  void TurnLeftDown() { TurnLeftCheck = true; }
  void TurnLeftUp() { TurnLeftCheck = false; }

  // Flips the saved steering between buttons (0) and tilt (1).
  void ControlTransfer();

  // ---- Driving input ----
  // Where each physics step takes its driving input from; null puts the live input back.
  void setDriveInputSource(std::shared_ptr<DriveInputSource> source);
  // The input the last physics step drove with.
  const DriveInput& driveInput() const { return driveInput_; }

  // ---- Rings ----
  void RingInstantiation();

  // ---- Start lights (scheduled by name) ----
  void LightsControl1();
  void LightsControl2();
  void LightsControl3();
  void LightsControl4();

  // ---- Panels ----
  void GameFailed();
  void Pause();
  void Resume();
  void LevelCompleted();
  void LoadingPanel();

  // ---- Navigation ----
  void MainMenu();
  void Restart();
  void NextLevel();
  void QuitYes();
  void QuitNo();

  // The level the race runs: CurrentLevel kept within the ten courses. Every reader of the
  // level in the race goes through this, so a bad value is one level, not several.
  static int32_t raceLevel();
  // True when this race is the last course, where the level-complete panel offers the
  // main menu instead of a next level.
  static bool isLastLevel() { return raceLevel() == kLevels - 1; }

 private:
  int32_t tiltCont() const;
  void toggleQuitPanel();
  bool quitDialogOpen() const;
  void closeQuitDialog();
  // Sets the time scale of the race; while the quit dialog holds time still, the value waits
  // for the dialog to close.
  void setRaceTimeScale(float scale);
  void drive(const DriveInput& in, float dt);
  void moveCraft(float dt);
  void rollModel(float rate, float dt);
  void buttonRoll(const DriveInput& in, float dt);
  void applySpeedInputs(const DriveInput& in);
  void buttonTurning(const DriveInput& in);
  void tiltSteering(const DriveInput& in, float dt);
  void updateNeedle();
  void updateStartGate();
  void updateClock();
  void hidePanel(size_t i);
  void showPanel(size_t i);
  void showOnly(int shown);
  void setActive(const Ref<SceneObject>& o, bool active);
  void setCrossAds(bool active);
  void setupAudio();
  void buildEnvironment(int32_t level);
  void collectRingPositions(int32_t level);
  void paintCraft();
  void offerLastLevelChoices();
  void closeUpColumn(SceneObject& panel);
  void lightAfter(size_t previous);

  std::shared_ptr<DriveInputSource> driveInputSource_ = std::make_shared<LiveDriveInput>();
  DriveInput driveInput_;
  bool lightsStarted_ = false;
  bool warnedNoBody_ = false;
  float timeScaleUnderDialog_ = 1;  // what the race beneath the quit dialog runs at
};

}  // namespace rw
