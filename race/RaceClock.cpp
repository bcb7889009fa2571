/*
 * Adds the course's bonus to the component's TimeLeft, then counts that same value down and prints
 * it, so begin() belongs before the first update().
 */
#include "race/RaceClock.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/UiText.h"
#include "race/JetSkiControls.h"

namespace rw {

void RaceClock::begin() { race_.TimeLeft += race_.course().timeBonus(); }

void RaceClock::showRings() {
  if (UiText* counter = race_.Collectables.get())
    counter->text = std::to_string(HurdleContState::RingsPassed);
}

void RaceClock::update() {
  float& left = race_.TimeLeft;
  // The frame that crosses zero still takes this branch: 0.01 left minus a 0.02 frame gives -0.01,
  // shown as 0.00, and the next update resets it and reports the loss.
  if (left > 0) {
    if (race_.raceStart().released() && !race_.result().won()) left -= race_.engine().deltaTime();
  } else {
    left = 0;
    race_.result().lose();
  }
  if (UiText* clock = display()) {
    // The last frame before time-out may dip below zero; the clock never shows a minus.
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", std::max(left, 0.f));
    clock->text = text;
  }
}

float RaceClock::timeLeft() const { return race_.TimeLeft; }

UiText* RaceClock::display() const { return race_.Clock.get(); }

}  // namespace rw
