/*
 * Runs the main menu by switching a fixed set of panels on and off. Start-up applies the saved
 * mute settings, opens either the level list or the main panel, then unlocks buttons and resets
 * the paint; after that, button operations and the Escape key do the work. Lasting choices go to
 * the preference store, while the level and ring numbers are left in CurrentLevel and
 * CurrentRings. Panels are reached through setPanel and panelShown, which skip missing entries.
 */
#include "frontend/MenuManager.h"

#include "ads/AdsManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/PreferenceStore.h"
#include "platform/input/Input.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "race/SharedControls.h"

namespace rw {

namespace {

PreferenceStore& prefs() { return Engine::current().prefs(); }

void showAdOnTheWayBack() { AdsManager::Call(&AdsManager::ShowLumoOrInterstitialAd); }

}  // namespace

// ---- Scene plumbing ---------------------------------------------------------------------

void MenuManager::setPanel(int index, bool shown) {
  if (index < 0 || static_cast<size_t>(index) >= MenuPanel.size()) return;
  if (SceneObject* panel = MenuPanel[static_cast<size_t>(index)].get()) panel->setActive(shown);
}

// Asks for the panel's own switch, not its parents', and counts a missing panel as hidden.
bool MenuManager::panelShown(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= MenuPanel.size()) return false;
  const SceneObject* panel = MenuPanel[static_cast<size_t>(index)].get();
  return panel && panel->activeSelf();
}

void MenuManager::showOnlyMainPanel() {
  setPanel(MainPanel, true);
  // Relies on the panel numbering: MainPanel sits below GaragePanel, so the loop leaves it alone.
  for (int i = GaragePanel; i < PanelCount; ++i) setPanel(i, false);
}

std::shared_ptr<Sprite> MenuManager::switchImage(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= SwitchSprites.size()) return nullptr;
  return SwitchSprites[static_cast<size_t>(index)];
}

// The switches keep no state of their own: the image on the button is the state.
bool MenuManager::showsImage(const Ref<SceneObject>& button, int index) const {
  const UiImage* image = button ? button->getComponent<UiImage>() : nullptr;
  // The sprite must be tested for null first: an empty image would otherwise equal a missing
  // switch image, which is null as well.
  return image && image->sprite && image->sprite == switchImage(index);
}

void MenuManager::showImage(const Ref<SceneObject>& button, int index) {
  if (UiImage* image = button ? button->getComponent<UiImage>() : nullptr)
    image->sprite = switchImage(index);
}

void MenuManager::checkSceneData() const {
  if (MenuPanel.size() < PanelCount)
    logWarning("MenuManager: MenuPanel has " + std::to_string(MenuPanel.size()) +
               " entries, 8 expected; the missing panels are skipped");
  if (SwitchSprites.size() < SwitchImageCount)
    logWarning("MenuManager: Sounds has " + std::to_string(SwitchSprites.size()) +
               " images, 6 expected; the switches cannot show the missing ones");
  if (Textures.empty()) logWarning("MenuManager: no paints in Textures; the garage shows none");
}

// ---- Start-up and the back key ----------------------------------------------------------

void MenuManager::onStart() {
  checkSceneData();
  // The preference stores mute, not sound: 1 is silent and any other value plays.
  const bool musicMuted = prefs().getInt(prefkeys::IsMusic) == 1;
  if (AudioSource* music = audioSourceOf(Music)) music->mute = musicMuted;
  showImage(Music1, musicMuted ? MusicOffImage : MusicOnImage);

  const bool soundMuted = prefs().getInt(prefkeys::IsSound) == 1;
  if (AudioSource* clicks = audioSourceOf(ButtonClick)) clicks->mute = soundMuted;
  showImage(Sound1, soundMuted ? SoundOffImage : SoundOnImage);

  engine().setTimeScale(1.f);
  // NextMission is a one-time request to open on the levels. It is cleared after the read, so the
  // next start shows the main panel unless it is set again.
  if (prefs().getInt(prefkeys::NextMission) == 1)
    MissionsClick();
  else
    showOnlyMainPanel();
  prefs().setInt(prefkeys::NextMission, 0);

  enableLevelButtons();
  // The garage always opens on the first paint, whatever was saved last time.
  applyPaint(0);
  // Kept equal to the paint just applied, because the arrows step from it.
  TexInt = 0;
}

void MenuManager::onFrame() {
  // On the main panel Escape opens the quit question, and a second press closes it; anywhere else
  // it steps back.
  if (!engine().input().getKeyDown(Key::Escape)) return;
  playClick(ButtonClick, Button);
  // Escape never asks for an ad: it is the player's way out, not a placement.
  if (panelShown(MainPanel) && !panelShown(QuitPanel))
    setPanel(QuitPanel, true);
  else if (panelShown(MainPanel))
    setPanel(QuitPanel, false);
  else
    backStep();
}

void MenuManager::backStep() {
  // While the loading panel is up none of these three is shown, so Escape can't bring the main
  // menu back during the wait for the race.
  if (!panelShown(GaragePanel) && !panelShown(LevelsPanel) && !panelShown(SettingsPanel)) return;
  setPanel(MainPanel, true);
  setPanel(GaragePanel, false);
  setPanel(LevelsPanel, false);
  setPanel(SettingsPanel, false);
}

// ---- Main menu and settings -------------------------------------------------------------

void MenuManager::MissionsClick() {
  playClick(ButtonClick, Button);
  setPanel(MainPanel, false);
  setPanel(GaragePanel, false);
  setPanel(LevelsPanel, true);
  setPanel(SettingsPanel, false);
}

void MenuManager::SettingsClick() {
  playClick(ButtonClick, Button);
  setPanel(MainPanel, false);
  setPanel(GaragePanel, false);
  setPanel(LevelsPanel, false);
  setPanel(SettingsPanel, true);
}

void MenuManager::settingPanel() {
  if (panelShown(SettingsTabA)) return;
  setPanel(SettingsTabA, true);
  setPanel(SettingsTabB, false);
}

void MenuManager::musicPanel() {
  if (panelShown(SettingsTabB)) return;
  setPanel(SettingsTabB, true);
  setPanel(SettingsTabA, false);
}

void MenuManager::BackClick() {
  playClick(ButtonClick, Button);
  showAdOnTheWayBack();
  backStep();
}

void MenuManager::MusicOn() {
  playClick(ButtonClick, Button);
  // The button's picture decides: showing On means this press turns music off. With no picture to
  // read the result is on, saved as 0.
  const bool turnOff = showsImage(Music1, MusicOnImage);
  prefs().setInt(prefkeys::IsMusic, turnOff ? 1 : 0);
  if (AudioSource* music = audioSourceOf(Music)) music->mute = turnOff;
  showImage(Music1, turnOff ? MusicOffImage : MusicOnImage);
}

void MenuManager::SoundsOn() {
  playClick(ButtonClick, Button);
  const bool turnOff = showsImage(Sound1, SoundOnImage);
  prefs().setInt(prefkeys::IsSound, turnOff ? 1 : 0);
  if (AudioSource* clicks = audioSourceOf(ButtonClick)) clicks->mute = turnOff;
  showImage(Sound1, turnOff ? SoundOffImage : SoundOnImage);
}

void MenuManager::Tilt() {
  playClick(ButtonClick, Button);
  // Asks for the Off picture, the reverse of the two switches above, since here 1 stores on.
  const bool turnOn = showsImage(ControlButton, TiltOffImage);
  prefs().setInt(prefkeys::TiltCont, turnOn ? 1 : 0);
  logInfo(std::to_string(prefs().getInt(prefkeys::TiltCont)));
  showImage(ControlButton, turnOn ? TiltOnImage : TiltOffImage);
}

void MenuManager::QuitYes() {
  playClick(ButtonClick, Button);
  quitGame(engine());
}

void MenuManager::QuitNo() {
  playClick(ButtonClick, Button);
  showAdOnTheWayBack();
  // Closes the other panels from GaragePanel on as well, where Escape hides just the quit
  // question.
  showOnlyMainPanel();
}

void MenuManager::RateUs() {
  playClick(ButtonClick, Button);
  engine().app().openAddress(StoreAddress);
}

// ---- Garage -----------------------------------------------------------------------------

void MenuManager::applyPaint(int index) {
  if (index < 0 || static_cast<size_t>(index) >= Textures.size()) return;
  paintCraftParts(JetSkiPart, Textures[static_cast<size_t>(index)]);
}

void MenuManager::GarageClick() {
  playClick(ButtonClick, Button);
  if (JetSki) JetSki->setActive(true);
  setPanel(MainPanel, false);
  setPanel(GaragePanel, true);
  setPanel(LevelsPanel, false);
  setPanel(SettingsPanel, false);
}

void MenuManager::RightTextureClick() {
  playClick(ButtonClick, Button);
  // Stops at the last paint without wrapping. The size is cast before the subtraction, so an empty
  // list gives -1 and TexInt stays put.
  if (TexInt < static_cast<int32_t>(Textures.size()) - 1) ++TexInt;
  applyPaint(TexInt);
}

void MenuManager::LeftTextureClick() {
  playClick(ButtonClick, Button);
  if (TexInt > 0) --TexInt;
  applyPaint(TexInt);
}

void MenuManager::NextGarageClick() {
  playClick(ButtonClick, Button);
  // Saves the paint seen on the first craft part instead of TexInt, so the saved index belongs to
  // a texture really shown. When there is no part, renderer or match, the old choice remains.
  SceneObject* part = JetSkiPart.empty() ? nullptr : JetSkiPart[0].get();
  MeshRenderer* renderer = part ? part->getComponent<MeshRenderer>() : nullptr;
  if (renderer) {
    const std::shared_ptr<Texture> shown = renderer->material().mainTexture;
    // Every matching index is written in turn, so a paint listed twice saves its last place.
    for (size_t i = 0; i < Textures.size(); ++i)
      if (shown && shown == Textures[i]) prefs().setInt(prefkeys::SelectedTexture, int32_t(i));
  }
  MissionsClick();
}

// ---- Level selection --------------------------------------------------------------------

void MenuManager::enableLevelButtons() {
  if (!LevelSelectionpanel) return;
  // Bounded by the buttons there are, so a huge saved value cannot spin the loop.
  const int32_t buttons = static_cast<int32_t>(LevelSelectionpanel->childCount());
  // The saved count opens one level past it: 0 opens button 0, and 2 opens buttons 0 to 2. Buttons
  // are opened here and never closed.
  for (int32_t i = 0; i < buttons && i <= prefs().getInt(prefkeys::LevelsCompleted); ++i) {
    SceneObject* child = LevelSelectionpanel->child(static_cast<size_t>(i));
    if (UiButton* button = child ? child->getComponent<UiButton>() : nullptr)
      button->interactable = true;
  }
}

// Just stores the number: the click, the panel change and the load belong to LevelSelection.
void MenuManager::LevelRingsSelection(int32_t Rings) { CurrentRings = Rings; }

void MenuManager::LevelSelection(int32_t LevelNum) {
  playClick(ButtonClick, Button);
  // LevelToLoad takes no argument, so the number is stored before the delayed call. The loading
  // panel covers the menu for that second.
  CurrentLevel = LevelNum;
  LoadingPanel();
  showAdOnTheWayBack();
  invoke("LevelToLoad", 1.f);
}

void MenuManager::LevelToLoad() {
  playClick(ButtonClick, Button);
  engine().loadScene(scenes::Race);
}

void MenuManager::LoadingPanel() {
  // The range stops short of the loading panel, which has to be numbered after the panels hidden
  // here.
  for (int i = MainPanel; i < LoadingPanelIndex; ++i) setPanel(i, false);
  setPanel(LoadingPanelIndex, true);
}

}  // namespace rw
