// RacePanels: the race's interface panels and the ways out of a race. At the start it
// readies the interface (the cross-promotion panel hidden, no banner, the steering buttons
// shown only for button steering, the music and the clicks muted as the settings say).
// Then it shows one panel at a time (the in-race panel, pause, failure, level complete,
// loading) with the ads and the time scale each asks for, and leaves the race for the main
// menu, the same race again or the next level.
//
// A part of JetSkiControls: it keeps the component's MenuPanel, crossAdsPanel, Button1,
// Button2, Music, ButtonClick and Button.
#pragma once

#include <cstddef>

namespace rw {

class JetSkiControls;
class SceneObject;

class RacePanels {
 public:
  explicit RacePanels(JetSkiControls& race) : race_(race) {}

  // At the race's start, first of all.
  void begin();

  void GameFailed();
  void Pause();
  void Resume();
  void LevelCompleted();
  void LoadingPanel();
  void MainMenu();
  void Restart();
  void NextLevel();

  // The in-race panel (the one with the pause button) is up.
  bool inRaceShown() const;

 private:
  void hidePanel(size_t i);
  void showPanel(size_t i);
  void showOnly(int shown);
  void click();
  void setCrossAds(bool active);
  void setupAudio();
  void offerLastLevelChoices();
  void closeUpColumn(SceneObject& panel);

  JetSkiControls& race_;
};

}  // namespace rw
