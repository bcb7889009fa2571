// RaceClock: the race's clock and its ring counter on the interface. The clock starts from
// the scene's base time plus the course's bonus, runs down with game time from the lights
// going out until the race is won, and at zero loses the race; it shows two decimals and
// never a minus. The counter shows the rings passed.
//
// A part of JetSkiControls: it keeps the component's TimeLeft, Clock and Collectables.
#pragma once

namespace rw {

class JetSkiControls;
class UiText;

class RaceClock {
 public:
  explicit RaceClock(JetSkiControls& race) : race_(race) {}

  // At the race's start: the course's bonus onto the base time.
  void begin();
  // Every frame, first: the ring counter.
  void showRings();
  // Every frame: the countdown and its text.
  void update();

  float timeLeft() const;
  // The clock's text on the interface; null when the scene has none.
  UiText* display() const;

 private:
  JetSkiControls& race_;
};

}  // namespace rw
