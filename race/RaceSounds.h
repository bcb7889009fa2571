// RaceSounds: the race's sound effects around the driving and the race flow. It only
// listens: the engine hum follows the craft's speed, a chime marks each ring counted,
// a beep marks each start light and a higher one the start, the clock ticks each of its
// last seconds, a thump answers each hard knock of the hull (as the craft's CraftImpact
// counts them), and a fanfare or a jingle ends the race. The effects go silent with the
// click sound (the player's sound switch), and the hum holds while the game is stopped
// on a panel.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace rw {

class AudioSource;
class CraftImpact;
class JetSkiControls;

class RaceSounds : public Behaviour {
 public:
  Ref<JetSkiControls> controls;    // the craft whose race is heard
  Ref<AudioSource> engineSource;   // plays `engineLoop` while the race scene runs
  Ref<AudioSource> effectsSource;  // one-shots of every effect
  Ref<AudioSource> clickSource;    // the race's click source: its mute is the sound switch
  std::shared_ptr<AudioClip> engineLoop;
  std::shared_ptr<AudioClip> ringChime;
  std::shared_ptr<AudioClip> lightBeep;
  std::shared_ptr<AudioClip> goBeep;
  std::shared_ptr<AudioClip> finishFanfare;
  std::shared_ptr<AudioClip> failJingle;
  std::shared_ptr<AudioClip> clockTick;
  std::shared_ptr<AudioClip> hullThump;
  Ref<CraftImpact> impacts;     // the knocks to answer
  float idlePitch = 0.7f;       // hum pitch at rest
  float pitchPerSpeed = 0.04f;  // pitch added per unit of |speed|
  float tickBelow = 5.f;        // the clock ticks once a second below this many seconds

  void onStart() override;
  void onLateFrame() override;

  // The hum's pitch at a craft speed (either direction).
  float humPitch(float speed) const;

 private:
  void followSoundSwitch();
  void updateHum();
  void listenToRace();
  void listenToClock(const JetSkiControls& craft);
  void listenToKnocks();
  void play(const std::shared_ptr<AudioClip>& clip, float volume = 1.f);

  int lastRings_ = 0;
  std::vector<bool> lightsOn_;
  bool started_ = false;
  bool won_ = false;
  bool lost_ = false;
  bool humHeld_ = false;  // the hum is paused with the game
  int lastTick_ = 0;      // the whole second last ticked; 0 outside the clock's last seconds
  int knocksHeard_ = 0;
};

}  // namespace rw
