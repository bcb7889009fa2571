/*
 * Switches the race's panels on and off by their index in MenuPanel. Panel changes go through
 * showOnly, which hides panels 0 to 4 except the one asked for; the loading panel at index 5 is
 * shown separately and is not hidden again here. Pausing and failing stop race time, so Resume,
 * MainMenu, Restart and NextLevel each set it running again, and the last three then load a scene.
 * The class holds nothing but the reference race_: the objects belong to JetSkiControls, and the
 * settings and the current level live outside both.
 */
#include "race/RacePanels.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/PreferenceStore.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCompact.h"
#include "platform/ui/UiRect.h"
#include "race/JetSkiControls.h"
#include "race/SharedControls.h"

namespace rw {

namespace {

constexpr size_t kInRacePanel = 0;
constexpr size_t kPausePanel = 1;
constexpr size_t kFailurePanel = 2;
constexpr size_t kCompletePanel = 3;
constexpr size_t kLoadingPanel = 5;
// Equals no panel index, so showOnly(kNoPanel) hides all five panels and shows none.
constexpr int kNoPanel = -1;
constexpr size_t kHiddenPanels = 5;  // panels 0..4 are hidden by every panel change

}  // namespace

// ---- Race start ------------------------------------------------------------------

void RacePanels::begin() {
  race_.crossAdsPanel = race_.engine().findObject("CrossAdsPanel");
  setCrossAds(false);
  AdsManager::Call(&AdsManager::HideBanner);
  // Only a stored 1 hides the two buttons; any other value shows them.
  const bool buttons = race_.engine().prefs().getInt(prefkeys::TiltCont) != 1;
  setActive(race_.Button1, buttons);
  setActive(race_.Button2, buttons);
  setupAudio();
}

// For both settings a stored 1 means muted, although the key names read the other way round.
void RacePanels::setupAudio() {
  const PreferenceStore& prefs = race_.engine().prefs();
  if (AudioSource* music = audioSourceOf(race_.Music))
    music->mute = prefs.getInt(prefkeys::IsMusic) == 1;
  if (AudioSource* clicks = audioSourceOf(race_.ButtonClick))
    clicks->mute = prefs.getInt(prefkeys::IsSound) == 1;
}

// ---- Panels ----------------------------------------------------------------------

bool RacePanels::inRaceShown() const {
  SceneObject* inRace = itemAt(race_.MenuPanel, kInRacePanel);
  return inRace && inRace->activeInHierarchy();
}

void RacePanels::click() { playClick(race_.ButtonClick, race_.Button); }

void RacePanels::setCrossAds(bool active) { setActive(race_.crossAdsPanel, active); }

void RacePanels::hidePanel(size_t i) {
  SceneObject* panel = itemAt(race_.MenuPanel, i);
  if (panel && panel->activeSelf()) panel->setActive(false);
}

// A missing panel is logged and skipped, so showOnly still goes on to hide the remaining ones.
void RacePanels::showPanel(size_t i) {
  SceneObject* panel = itemAt(race_.MenuPanel, i);
  if (!panel) {
    logWarning("JetSkiControls: race panel " + std::to_string(i) + " is missing");
    return;
  }
  if (!panel->activeSelf()) panel->setActive(true);
}

void RacePanels::showOnly(int shown) {
  for (size_t i = 0; i < kHiddenPanels; ++i) {
    if (static_cast<int>(i) == shown)
      showPanel(i);
    else
      hidePanel(i);
  }
}

void RacePanels::GameFailed() {
  setCrossAds(true);
  AdsManager::Call(&AdsManager::ShowLumoOrInterstitialAd);
  AdsManager::Call(&AdsManager::ShowBannerAtTopCenter);
  showOnly(static_cast<int>(kFailurePanel));
  race_.quitDialog().setRaceTimeScale(0);
}

void RacePanels::Pause() {
  setCrossAds(true);
  AdsManager::Call(&AdsManager::ShowBannerAtTopCenter);
  AdsManager::Call(&AdsManager::ShowLumoOrInterstitialAd);
  click();
  showOnly(static_cast<int>(kPausePanel));
  race_.quitDialog().setRaceTimeScale(0);
}

void RacePanels::Resume() {
  setCrossAds(false);
  AdsManager::Call(&AdsManager::HideBanner);
  race_.quitDialog().setRaceTimeScale(1);
  click();
  showOnly(static_cast<int>(kInRacePanel));
}

// Unlike Pause and GameFailed, this leaves the time scale alone, so the game keeps running behind
// the panel.
void RacePanels::LevelCompleted() {
  setCrossAds(true);
  AdsManager::Call(&AdsManager::ShowBannerAtTopCenter);
  AdsManager::Call(&AdsManager::ShowLumoOrInterstitialAd);
  showOnly(static_cast<int>(kCompletePanel));
  if (race_.course().isLast()) offerLastLevelChoices();
}

void RacePanels::offerLastLevelChoices() {
  // After the last course there is no next level: the panel's Next buttons go and
  // whatever else it offers (the main menu) stays.
  SceneObject* panel = itemAt(race_.MenuPanel, kCompletePanel);
  if (!panel) return;
  std::vector<UiButton*> buttons;
  // An explicit stack walks the whole tree under the panel, so a button nested at any depth is
  // found. Next buttons are then recognised by the operation bound to their click, not by object
  // name.
  std::vector<SceneObject*> pending{panel};
  while (!pending.empty()) {
    SceneObject* o = pending.back();
    pending.pop_back();
    if (auto* b = o->getComponent<UiButton>()) buttons.push_back(b);
    for (Transform* c : o->transform().children()) pending.push_back(&c->object());
  }
  // Becomes true only if this call switched a button off. closeUpColumn moves offsets in place, so
  // a second pass would measure the moved line: offsets 100, 0, -100 become 50, 0, -50, and would
  // then shrink to 25, 0, -25.
  bool hidden = false;
  for (UiButton* b : buttons)
    for (const UiBinding& binding : b->onClick)
      if (binding.op == "NextLevel" && b->object().activeSelf()) {
        b->object().setActive(false);
        hidden = true;
      }
  if (hidden) closeUpColumn(*panel);
}

namespace {

// Buttons standing in a line (their offsets), some of them gone: the rest keep the line's
// spacing and gather about its middle, along whichever way the line runs.
void closeUpLine(const std::vector<Vec2*>& all, const std::vector<bool>& shown) {
  // One button gives no spacing to measure, and the step below divides by the count minus one.
  if (all.size() < 2) return;
  Vec2 lo = *all.front(), hi = lo, sum{};
  for (const Vec2* o : all) {
    lo = {std::min(lo.x, o->x), std::min(lo.y, o->y)};
    hi = {std::max(hi.x, o->x), std::max(hi.y, o->y)};
    sum = sum + *o;
  }
  // The line runs along the axis with the larger spread; equal spreads count as a column.
  const bool across = hi.x - lo.x > hi.y - lo.y;  // a row, else a column
  // Sorting this from high to low gives falling y in a column and rising x in a row, so the same
  // arithmetic serves both. The sign is turned back when x is written.
  auto along = [across](const Vec2* o) -> float { return across ? -o->x : o->y; };
  std::vector<Vec2*> kept;
  for (size_t i = 0; i < all.size(); ++i)
    if (shown[i]) kept.push_back(all[i]);
  if (kept.empty() || kept.size() == all.size()) return;
  // Middle and step are taken from all the buttons, hidden ones included, so the line keeps its
  // old centre and spacing.
  const float middle = (across ? -sum.x : sum.y) / static_cast<float>(all.size());
  const float step = (across ? hi.x - lo.x : hi.y - lo.y) / static_cast<float>(all.size() - 1);
  std::sort(kept.begin(), kept.end(),
            [&](const Vec2* a, const Vec2* b) { return along(a) > along(b); });
  // With y offsets 100, 0 and -100 and the middle button hidden, middle is 0 and step is 100, so
  // first is 50 and the two kept buttons land at 50 and -50.
  const float first = middle + step * static_cast<float>(kept.size() - 1) / 2;
  for (size_t i = 0; i < kept.size(); ++i) {
    const float at = first - step * static_cast<float>(i);
    (across ? kept[i]->x : kept[i]->y) = across ? -at : at;
  }
}

}  // namespace

void RacePanels::closeUpColumn(SceneObject& panel) {
  // The panel's buttons stand in one column (in one row on a short screen); with one gone,
  // the rest gather about the middle, so no hole shows where it was.
  std::vector<Vec2*> column, row;
  std::vector<bool> shown;
  for (Transform* c : panel.transform().children()) {
    SceneObject& o = c->object();
    auto* rect = o.getComponent<UiRect>();
    // Only direct children with both a rectangle and a button take part. Hidden ones are still
    // collected, because their places define the line.
    if (!rect || !o.getComponent<UiButton>()) continue;
    column.push_back(&rect->offset);
    if (auto* compact = o.getComponent<UiCompact>()) row.push_back(&compact->offset);
    shown.push_back(o.activeSelf());
  }
  closeUpLine(column, shown);
  // The row offsets pair with shown by index only when every button has a UiCompact; otherwise the
  // row is left as it stands.
  if (row.size() == column.size()) closeUpLine(row, shown);
}

void RacePanels::LoadingPanel() {
  showOnly(kNoPanel);
  showPanel(kLoadingPanel);
}

// ---- Navigation ------------------------------------------------------------------

void RacePanels::MainMenu() {
  AdsManager::Call(&AdsManager::ShowLumoOrInterstitialAd);
  race_.engine().setTimeScale(1);
  click();
  LoadingPanel();
  race_.engine().loadScene(scenes::Start);
}

void RacePanels::Restart() {
  AdsManager::Call(&AdsManager::ShowLumoOrInterstitialAd);
  race_.engine().setTimeScale(1);
  click();
  race_.engine().loadScene(race_.engine().activeSceneIndex());
}

void RacePanels::NextLevel() {
  AdsManager::Call(&AdsManager::ShowLumoOrInterstitialAd);
  race_.engine().setTimeScale(1);
  // Read once, before CurrentLevel is written, so the level change and the choice of scene below
  // rest on the same answer.
  const bool last = race_.course().isLast();
  // From level 3 this stores 4; on the last level the value stays as it is.
  if (!last) MenuManagerState::CurrentLevel = race_.course().level() + 1;
  click();
  LoadingPanel();
  race_.engine().prefs().setInt(prefkeys::NextMission, 1);
  if (last) {
    // There is no course past the last one: the front end opens on the level selection.
    logInfo("Race: no level after level " + std::to_string(race_.course().level()) +
            "; back to the level selection");
    race_.engine().loadScene(scenes::Start);
    return;
  }
  race_.engine().loadScene(scenes::Race);
}

}  // namespace rw
