// QuitDialog: the quit confirmation over the race. Escape (in the craft's physics step)
// opens it and stops time, or closes it; No closes it, Yes quits the game. Closing hands
// the race back as the dialog found it, or as a panel opened beneath it left it: over a
// running race time runs again, over the pause or failure panel it stays still.
//
// A part of JetSkiControls: it keeps the component's QuitPanel.
#pragma once

namespace rw {

class JetSkiControls;

class QuitDialog {
 public:
  explicit QuitDialog(JetSkiControls& race) : race_(race) {}

  // Escape went down.
  void toggle();
  bool isOpen() const;
  void QuitYes();
  void QuitNo();
  // Sets the race's time scale; while the dialog holds time still the value waits for it
  // to close.
  void setRaceTimeScale(float scale);

 private:
  void close();

  JetSkiControls& race_;
  float timeScaleUnderDialog_ = 1;  // what the race beneath the dialog runs at
};

}  // namespace rw
