// RaceResult: how the race ends. It is lost when the clock runs out or the finish gate
// finds too few rings, and won when the gate accepts the craft. The race answers each once:
// the failure panel at once, the level-complete panel two seconds after the win.
//
// A part of JetSkiControls: it keeps the component's GameOver, MissionAccomplished and
// their one-shot latches GameOverCheck and MissionAccomplishedCheck (the scenes' MACheck).
#pragma once

namespace rw {

class JetSkiControls;

class RaceResult {
 public:
  explicit RaceResult(JetSkiControls& race) : race_(race) {}

  // At the race's start: neither won nor lost.
  void begin();
  void lose();
  void win();
  bool lost() const;
  bool won() const;
  // Released by the lights and neither won nor lost yet.
  bool racing() const;
  // Every frame, last: the panels' answer to a result, once each.
  void update();

 private:
  JetSkiControls& race_;
};

}  // namespace rw
