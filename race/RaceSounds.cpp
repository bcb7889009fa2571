/*
 * Turns race state into sound by polling it late in each frame and comparing it with what was seen
 * the frame before. onStart takes the first snapshot, so conditions that already hold then are not
 * heard as changes. Each listener plays on a change and then stores the new value, and one-shots
 * go through play, which ignores a missing source or clip.
 */
#include "race/RaceSounds.h"

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "race/CraftImpact.h"
#include "race/JetSkiControls.h"

namespace rw {

void RaceSounds::onStart() {
  lastRings_ = HurdleContState::RingsPassed;
  if (CraftImpact* hull = impacts.get()) knocksHeard_ = hull->knocks();
  if (JetSkiControls* craft = controls.get()) {
    started_ = craft->raceStart().released();
    won_ = craft->result().won();
    lost_ = craft->result().lost();
    for (const auto& light : craft->raceStart().lights())
      lightsOn_.push_back(light && light->activeSelf());
  }
  followSoundSwitch();
  if (AudioSource* hum = engineSource.get()) {
    hum->clip = engineLoop;
    hum->loop = true;
    hum->pitch = idlePitch;
    if (engineLoop) hum->play();
  }
}

// At the default settings a speed of 20 or -20 gives 0.7 + 20 * 0.04 = 1.5.
float RaceSounds::humPitch(float speed) const {
  return idlePitch + std::fabs(speed) * pitchPerSpeed;
}

void RaceSounds::onLateFrame() {
  followSoundSwitch();
  updateHum();
  listenToRace();
}

void RaceSounds::followSoundSwitch() {
  const AudioSource* click = clickSource.get();
  if (!click) return;
  for (AudioSource* source : {engineSource.get(), effectsSource.get()})
    if (source) source->mute = click->mute;
}

void RaceSounds::updateHum() {
  AudioSource* hum = engineSource.get();
  if (!hum) return;
  if (JetSkiControls* craft = controls.get()) hum->pitch = humPitch(craft->speed);
  // Panels stop the game; the craft falls silent with it and picks up where it was.
  const bool stopped = engine().timeScale() == 0;
  // Acts only when the stopped state changes, so pause and unpause are each called once per stop.
  if (stopped == humHeld_) return;
  if (stopped)
    hum->pause();
  else
    hum->unpause();
  humHeld_ = stopped;
}

void RaceSounds::listenToRace() {
  // The gate resets the counter at the race's start; only a rise is a ring passed.
  if (HurdleContState::RingsPassed > lastRings_) play(ringChime);
  lastRings_ = HurdleContState::RingsPassed;
  listenToKnocks();
  JetSkiControls* craft = controls.get();
  if (!craft) return;
  listenToClock(*craft);
  const auto& lights = craft->raceStart().lights();
  // Keeps the remembered states as long as the light list; added entries start as off.
  lightsOn_.resize(lights.size(), false);
  for (size_t i = 0; i < lights.size(); ++i) {
    const bool on = lights[i] && lights[i]->activeSelf();
    if (on && !lightsOn_[i]) play(lightBeep);
    lightsOn_[i] = on;
  }
  const bool started = craft->raceStart().released();
  const bool won = craft->result().won();
  const bool lost = craft->result().lost();
  if (started && !started_) play(goBeep);
  if (won && !won_) play(finishFanfare);
  if (lost && !lost_) play(failJingle);
  started_ = started;
  won_ = won;
  lost_ = lost;
}

void RaceSounds::listenToClock(const JetSkiControls& craft) {
  const float left = craft.clock().timeLeft();
  if (!craft.result().racing() || left <= 0 || left > tickBelow) {
    // Forgetting the last tick lets the next countdown begin with a tick, whatever second it
    // starts on.
    lastTick_ = 0;
    return;
  }
  // One tick as each whole second begins: 5, 4, 3, 2, 1.
  const int second = static_cast<int>(std::ceil(left));
  if (second != lastTick_) play(clockTick);
  lastTick_ = second;
}

void RaceSounds::listenToKnocks() {
  const CraftImpact* hull = impacts.get();
  if (!hull) return;
  // Several knocks since the last frame give a single thump, at the strength of the latest; a
  // strength of 0.5 plays at 0.675.
  if (hull->knocks() > knocksHeard_) play(hullThump, 0.35f + 0.65f * hull->lastStrength());
  knocksHeard_ = hull->knocks();
}

void RaceSounds::play(const std::shared_ptr<AudioClip>& clip, float volume) {
  if (AudioSource* effects = effectsSource.get(); effects && clip)
    effects->playOneShot(clip, volume);
}

}  // namespace rw
