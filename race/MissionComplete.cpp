/*
 * Decides at the finish trigger whether the race is won or lost, then plays the finish out frame
 * by frame. onTriggerBegin compares the rings passed with the quota and, on a win, sets
 * MissionCompleteCheck. onFrame acts only while that flag is set, moving the camera and slowing
 * the boat until its speed reaches zero.
 */
#include "race/MissionComplete.h"

#include "platform/core/Engine.h"
#include "platform/core/PreferenceStore.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "race/JetSkiControls.h"
#include "race/RaceState.h"
#include "race/SmoothFollow.h"

namespace rw {

void MissionComplete::onStart() {
  HurdleContState::RingsPassed = 0;
  Maincamera = Camera::main();
  MissionCompleteCheck = false;
}

JetSkiControls* MissionComplete::boat() const {
  SceneObject* o = engine().findObject("Boat");
  return o ? o->getComponent<JetSkiControls>() : nullptr;
}

void MissionComplete::onTriggerBegin(Collider& other) {
  // The collider must sit exactly two levels below the object tagged Player; other contacts are
  // ignored.
  SceneObject* parent = other.object().parent();
  SceneObject* craft = parent ? parent->parent() : nullptr;
  if (!craft || !craft->compareTag("Player") || MissionCompleteCheck) return;
  JetSkiControls* race = boat();
  if (HurdleContState::RingsPassed < MenuManagerState::CurrentRings) {
    if (race) race->result().lose();
    return;
  }
  auto* controls = craft->getComponent<JetSkiControls>();
  // The course raced is the race's to say; with no race at all there is none to unlock after.
  if (const JetSkiControls* raced = race ? race : controls) {
    PreferenceStore& prefs = engine().prefs();
    const int32_t level = raced->course().level();
    // Stored progress only rises: winning level 2 with 2 stored saves 3, and winning level 0 after
    // that changes nothing.
    if (level >= prefs.getInt(prefkeys::LevelsCompleted))
      prefs.setInt(prefkeys::LevelsCompleted, level + 1);
  }
  MissionCompleteCheck = true;
  if (race) race->result().win();
  if (controls) controls->speed = kFinishSpeed;
}

void MissionComplete::onFrame() {
  if (!MissionCompleteCheck) return;
  const float dt = engine().deltaTime();
  flyCamera(dt);
  JetSkiControls* b = boat();
  if (!b) return;
  b->speed += dt * kSlowDown;
  if (b->speed <= 0) {
    b->speed = 0;
    MissionCompleteCheck = false;
  }
}

void MissionComplete::flyCamera(float dt) {
  Camera* camera = Maincamera.get();
  if (!camera) return;
  if (auto* follow = camera->object().getComponent<SmoothFollow>()) follow->setEnabled(false);
  Transform* view = CamPos1.get();
  if (!view) return;
  Transform& t = camera->transform();
  // dt is the share of the remaining gap closed this frame: at 0.02 s, 2% of the distance and 4%
  // of the turn.
  t.setPosition(Vec3::lerp(t.position(), view->position(), dt));
  t.setRotation(Quat::lerp(t.rotation(), view->rotation(), 2 * dt));
}

}  // namespace rw
