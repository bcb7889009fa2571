// JetSkiControls: the player's jet ski, and the host of the race around it. The craft is
// not driven by forces: it carries a scalar speed raised and lowered in fixed steps, is
// moved along its own forward axis by that speed every physics step, turns in fixed yaw
// steps, and rolls its visible model (its first child) by a tilt angle. Each step drives
// from one input snapshot (DriveInput). The craft's driving is this file's; the race flow
// lives in parts the component owns, one job each:
//   RaceCourse   which course is raced; its environment, ring positions and next ring
//   RaceStart    hint cards and start lights, up to the craft's release
//   RaceClock    the clock and the ring counter
//   RaceResult   won or lost, and the race's answer to each, once
//   RacePanels   the interface panels and the ways out of a race
//   QuitDialog   the quit confirmation
// The fields are the scene's and the scripted runs' names for all of it; each part keeps
// the fields its header names. The race's other components read the race through the
// parts (course(), raceStart(), clock(), result(), panels(), quitDialog()).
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
#include "race/QuitDialog.h"
#include "race/RaceClock.h"
#include "race/RaceCourse.h"
#include "race/RacePanels.h"
#include "race/RaceResult.h"
#include "race/RaceStart.h"
#include "race/RaceState.h"

namespace rw {

class UiText;

class JetSkiControls : public Behaviour {
 public:
  // ---- Fields, in declared order ----
  // The craft's driving.
  float speed = 0;    // world units per second along the craft's forward axis
  float tilt = 0;     // roll of the visible model, degrees
  int32_t count = 0;  // rings spawned so far: index of the next ring position (RaceCourse)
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
  bool StartGame = false;                   // RaceStart
  bool LightsCheck = true;                  // RaceStart
  std::shared_ptr<Template> Ring;           // RaceCourse
  std::vector<Ref<Transform>> InsPos;       // RaceCourse
  std::vector<Ref<SceneObject>> MenuPanel;  // RacePanels
  std::vector<Ref<SceneObject>> Hints;      // RaceStart
  std::vector<Ref<SceneObject>> Lights;     // RaceStart
  Vec3 InitialPos{};
  int32_t HintsInt = 0;  // RaceStart
  int32_t LightsInt = 0;
  Ref<Transform> speedoMeterNeedle;
  std::vector<float> needleRotations;
  int32_t needleIndex = 0;               // the scenes' neddleIndex
  bool GameOverCheck = true;             // RaceResult
  bool MissionAccomplishedCheck = true;  // the scenes' MACheck (RaceResult)
  std::vector<int32_t> LevelRings;
  Ref<SceneObject> Music;                              // RacePanels
  Ref<SceneObject> ButtonClick;                        // the click sound's source
  std::vector<std::shared_ptr<Sprite>> SwitchSprites;  // the scenes' Sounds
  std::shared_ptr<AudioClip> Button;                   // the click sound
  Ref<SceneObject> Button1;                            // RacePanels
  Ref<SceneObject> Button2;                            // RacePanels
  std::vector<std::shared_ptr<Template>> Env;          // RaceCourse
  std::vector<Ref<SceneObject>> JetSkiPart;
  std::vector<std::shared_ptr<Texture>> Textures;
  bool GameOver = false;                     // RaceResult
  bool MissionAccomplished = false;          // RaceResult
  float TimeLeft = 0;                        // seconds on the race clock (RaceClock)
  Ref<UiText> Clock;                         // RaceClock
  Ref<UiText> Collectables;                  // RaceClock
  std::vector<Ref<Transform>> InsPositions;  // RaceCourse
  Ref<SceneObject> crossAdsPanel;            // RacePanels
  Ref<SceneObject> QuitPanel;                // QuitDialog

  // ---- Hooks ----
  void onCreate() override;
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

  // ---- The race's operations, by the names the scenes bind ----
  void RingInstantiation() { course_.placeNextRing(); }
  void LightsControl1() { start_.lightAfter(0); }
  void LightsControl2() { start_.lightAfter(1); }
  void LightsControl3() { start_.lightAfter(2); }
  void LightsControl4() { start_.lightsOut(); }
  void GameFailed() { panels_.GameFailed(); }
  void Pause() { panels_.Pause(); }
  void Resume() { panels_.Resume(); }
  void LevelCompleted() { panels_.LevelCompleted(); }
  void LoadingPanel() { panels_.LoadingPanel(); }
  void MainMenu() { panels_.MainMenu(); }
  void Restart() { panels_.Restart(); }
  void NextLevel() { panels_.NextLevel(); }
  void QuitYes() { quit_.QuitYes(); }
  void QuitNo() { quit_.QuitNo(); }

  // ---- The race's parts ----
  const RaceCourse& course() const { return course_; }
  const RaceStart& raceStart() const { return start_; }
  const RaceClock& clock() const { return clock_; }
  RaceResult& result() { return result_; }
  const RaceResult& result() const { return result_; }
  const RacePanels& panels() const { return panels_; }
  QuitDialog& quitDialog() { return quit_; }
  const QuitDialog& quitDialog() const { return quit_; }

 private:
  void drive(const DriveInput& in, float dt);
  void moveCraft(float dt);
  void rollModel(float rate, float dt);
  void buttonRoll(const DriveInput& in, float dt);
  void applySpeedInputs(const DriveInput& in);
  void buttonTurning(const DriveInput& in);
  void tiltSteering(const DriveInput& in, float dt);
  void resetDriving();
  void paintCraft();
  void updateNeedle();

  RaceCourse course_{*this};
  RaceStart start_{*this};
  RaceClock clock_{*this};
  RaceResult result_{*this};
  RacePanels panels_{*this};
  QuitDialog quit_{*this};
  std::shared_ptr<DriveInputSource> driveInputSource_ = std::make_shared<LiveDriveInput>();
  DriveInput driveInput_;
  bool warnedNoBody_ = false;
};

}  // namespace rw
