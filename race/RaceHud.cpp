/*
 * Reads the race's state each late frame and turns it into text, colour and size on the interface.
 * onStart saves the original look of the clock and the GO text, from which later sizes are
 * computed, so it must run before the first onLateFrame. goAge_ drives the GO cue: negative means
 * idle, and the moment the lights release the race sets it to 0.
 */
#include "race/RaceHud.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/UiText.h"
#include "race/JetSkiControls.h"

namespace rw {

namespace {

constexpr float kKmhPerUnit = 3.6f;  // a world unit is a metre

void setText(UiText* t, const std::string& s) {
  if (t && t->text != s) t->text = s;
}

}  // namespace

std::string RaceHud::quotaText(int quota) { return "/ " + std::to_string(quota); }

std::string RaceHud::speedText(float unitsPerSecond) {
  // 10 units per second gives 36 km/h; the sign is dropped, so reversing also shows a positive
  // number.
  return std::to_string(std::lround(std::fabs(unitsPerSecond) * kKmhPerUnit)) + " km/h";
}

std::string RaceHud::failureText(float timeLeft, int rings, int quota) {
  if (timeLeft <= 0) return "Out of time";
  return std::to_string(rings) + " of " + std::to_string(quota) + " rings";
}

void RaceHud::onStart() {
  if (const UiText* clock = controls ? controls->clock().display() : nullptr) {
    clockColor_ = clock->color;
    clockSize_ = clock->fontSize;
  }
  if (UiText* g = go.get()) {
    goSize_ = g->fontSize;
    g->object().setActive(false);
  }
  // If the lights are already out here, onLateFrame sees no change later and GO stays hidden.
  started_ = controls && controls->raceStart().released();
}

bool RaceHud::warning() const {
  const JetSkiControls* c = controls.get();
  if (!c || !c->result().racing()) return false;
  const float left = c->clock().timeLeft();
  return left > 0 && left <= warnSeconds;
}

void RaceHud::onLateFrame() {
  JetSkiControls* c = controls.get();
  if (!c) return;
  setText(ringQuota.get(), quotaText(MenuManagerState::CurrentRings));
  setText(speed.get(), speedText(c->speed));
  if (c->result().lost())
    setText(failureReason.get(), failureText(c->clock().timeLeft(), HurdleContState::RingsPassed,
                                             MenuManagerState::CurrentRings));
  const bool started = c->raceStart().released();
  if (started && !started_) goAge_ = 0;
  started_ = started;
  showGo();
  showClock();
}

void RaceHud::showGo() {
  UiText* g = go.get();
  if (!g || goAge_ < 0) return;
  goAge_ += engine().deltaTime();
  if (goAge_ >= goSeconds) {
    goAge_ = -1;
    g->object().setActive(false);
    return;
  }
  if (!g->object().activeSelf()) g->object().setActive(true);
  // Bursts in large, settles, and fades over its last third.
  const float pop = std::max(0.f, 1 - goAge_ / 0.25f);
  // At age 0 the text is 1.5 times its size, at 0.125 s 1.25 times, and from 0.25 s on normal.
  g->fontSize = static_cast<int32_t>(std::lround(goSize_ * (1 + 0.5f * pop)));
  // With goSeconds at 1.2, alpha stays at 1 until 0.8 s and is down to 0.5 at 1.0 s.
  g->color.a = std::min(1.f, 3 * (goSeconds - goAge_) / goSeconds);
}

void RaceHud::showClock() {
  JetSkiControls* c = controls.get();
  UiText* clock = c ? c->clock().display() : nullptr;
  if (!clock) return;
  if (!warning()) {
    clock->color = clockColor_;
    clock->fontSize = clockSize_;
    return;
  }
  clock->color = warnColor;
  // Each whole second swells the clock, which shrinks back before the next.
  const float left = c->clock().timeLeft();
  // With beat at 0.22 and 3.0 s left this is 0 and the clock is 22% larger; at 2.5 s left it is
  // 0.5 and the swell is down to about 1%.
  const float sinceBeat = std::ceil(left) - left;
  const float swell = beat * std::exp(-sinceBeat * 6);
  clock->fontSize = static_cast<int32_t>(std::lround(clockSize_ * (1 + swell)));
}

}  // namespace rw
