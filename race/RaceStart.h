// RaceStart: the race from its start to the lights going out. On the first course a row of
// hint cards waits for a tap each (anywhere but on the quit dialog), or Space or Enter; then
// the first of four start lights comes on, the others follow a second apart, and a second
// after the fourth they go out together, which releases the craft.
//
// A part of JetSkiControls: it keeps the component's Hints, HintsInt, Lights, LightsCheck
// and StartGame.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace rw {

class JetSkiControls;

class RaceStart {
 public:
  explicit RaceStart(JetSkiControls& race) : race_(race) {}

  // At the race's start: the lights to come, the first hint card on the first course.
  void begin();
  // Every frame: turns the hint cards at a tap, or starts the lights once the cards are done.
  void update();
  // A second after light `previous` came on, the next one, if `previous` is still lit.
  void lightAfter(size_t previous);
  // A second after the fourth light: all of them out, and the craft released.
  void lightsOut();

  // The lights have gone out: the craft drives and the clock runs.
  bool released() const;
  const std::vector<Ref<SceneObject>>& lights() const;

 private:
  bool gateOpen() const;
  void startLights();
  bool hintCardTurned() const;
  void turnHintCard();

  JetSkiControls& race_;
  bool lightsStarted_ = false;
};

}  // namespace rw
