// MenuManager: runs the front-end scene. It switches the eight panels (main menu,
// garage, level selection, settings and its two tabs, quit confirmation, loading),
// applies and toggles the music, sound and tilt switches, steps through the craft's
// paints in the garage, opens the level buttons reached so far and starts the race.
//
// Depends on: core (prefs, time scale, scheduling), audio (the click and music sources),
// ui (switch images, level buttons), render (the garage craft's materials), the ad
// manager and the race's shared statics. Every scene reference is optional: a missing
// panel, part or source is skipped, never dereferenced.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Texture.h"
#include "race/RaceState.h"

namespace rw {

class AudioSource;
class UiImage;

class MenuManager : public Behaviour, public MenuManagerState {
 public:
  // Panel indices of MenuPanel.
  enum Panel : int {
    MainPanel = 0,
    GaragePanel = 1,
    LevelsPanel = 2,
    SettingsPanel = 3,
    SettingsTabA = 4,
    SettingsTabB = 5,
    QuitPanel = 6,
    LoadingPanelIndex = 7,
    PanelCount = 8
  };
  // Image indices of SwitchSprites.
  enum SwitchImage : int {
    SoundOnImage = 0,
    SoundOffImage = 1,
    MusicOnImage = 2,
    MusicOffImage = 3,
    TiltOffImage = 4,
    TiltOnImage = 5,
    SwitchImageCount = 6
  };

  std::vector<Ref<SceneObject>> MenuPanel;
  std::vector<std::shared_ptr<Texture>> Textures;
  std::vector<Ref<SceneObject>> JetSkiPart;
  Ref<SceneObject> JetSki;
  Ref<SceneObject> LevelSelectionpanel;
  Ref<SceneObject> Music;
  Ref<SceneObject> ButtonClick;
  std::vector<std::shared_ptr<Sprite>> SwitchSprites;  // the scenes' Sounds
  Ref<SceneObject> Music1;
  Ref<SceneObject> Sound1;
  std::shared_ptr<AudioClip> Button;
  Ref<SceneObject> ControlButton;
  int32_t TexInt = 0;  // runtime: the paint shown in the garage
  // The game's store page, opened by the rate button. Only http(s) addresses leave the game.
  std::string StoreAddress = "https://store.example.com/apps/ringwake";

  void onStart() override;
  void onFrame() override;

  // Main menu and settings.
  void MissionsClick();
  void SettingsClick();
  void settingPanel();
  void musicPanel();
  void BackClick();
  void MusicOn();
  void SoundsOn();
  void Tilt();
  void QuitYes();
  void QuitNo();
  void RateUs();

  // Garage and level selection.
  void GarageClick();
  void RightTextureClick();
  void LeftTextureClick();
  void NextGarageClick();
  void LevelRingsSelection(int32_t Rings);
  void LevelSelection(int32_t LevelNum);
  void LevelToLoad();
  void LoadingPanel();

 private:
  void setPanel(int index, bool shown);
  bool panelShown(int index) const;
  void showOnlyMainPanel();
  void backStep();
  void applyPaint(int index);
  void enableLevelButtons();
  void checkSceneData() const;
  std::shared_ptr<Sprite> switchImage(int index) const;
  bool showsImage(const Ref<SceneObject>& button, int index) const;
  void showImage(const Ref<SceneObject>& button, int index);
};

}  // namespace rw
