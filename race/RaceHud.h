// RaceHud: the race interface's cues, beside the race's own texts (which it never
// writes): the quota next to the ring counter ("/ 5"), "GO!" as the lights go out, the
// clock turning red and beating with each second of the last few, the speed in km/h on
// the speedometer's number plate, and on the failure panel why the race was lost ("Out
// of time", or "3 of 5 rings"). It reads the race; only its own texts and the clock's
// colour and size change.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace rw {

class JetSkiControls;
class UiText;

class RaceHud : public Behaviour {
 public:
  Ref<JetSkiControls> controls;
  Ref<UiText> ringQuota;
  Ref<UiText> go;
  Ref<UiText> speed;
  Ref<UiText> failureReason;
  float goSeconds = 1.2f;   // "GO!" stays up this long
  float warnSeconds = 5.f;  // the clock warns below this many seconds left
  Color warnColor{1.f, 0.25f, 0.2f, 1.f};
  float beat = 0.22f;  // the clock's swell at each second of the warning

  void onStart() override;
  void onLateFrame() override;

  // The texts, for a race state.
  static std::string quotaText(int quota);
  static std::string speedText(float unitsPerSecond);
  static std::string failureText(float timeLeft, int rings, int quota);
  // True while the clock warns: racing, not finished, a little time left.
  bool warning() const;

 private:
  void showGo();
  void showClock();

  Color clockColor_ = Color::white();
  int clockSize_ = 0;
  bool started_ = false;
  float goAge_ = -1;  // seconds since the lights went out; negative before
  int goSize_ = 0;
};

}  // namespace rw
