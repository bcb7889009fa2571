#include "race/QuitDialog.h"

#include "ads/AdsManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "race/JetSkiControls.h"
#include "race/SharedControls.h"

namespace rw {

void QuitDialog::toggle() {
  SceneObject* panel = race_.QuitPanel.get();
  if (!panel) {
    // Without a dialog there would be no way back from a frozen game.
    logWarning("JetSkiControls: no quit panel; Escape ignored");
    return;
  }
  if (panel->activeSelf()) {
    close();
  } else {
    timeScaleUnderDialog_ = race_.engine().timeScale();
    race_.engine().setTimeScale(0);
    panel->setActive(true);
  }
}

bool QuitDialog::isOpen() const {
  const SceneObject* panel = race_.QuitPanel.get();
  return panel && panel->activeSelf();
}

// With no dialog up there is nothing to hand back.
void QuitDialog::close() {
  if (!isOpen()) return;
  setActive(race_.QuitPanel, false);
  race_.engine().setTimeScale(timeScaleUnderDialog_);
}

void QuitDialog::setRaceTimeScale(float scale) {
  if (isOpen())
    timeScaleUnderDialog_ = scale;
  else
    race_.engine().setTimeScale(scale);
}

void QuitDialog::QuitYes() {
  playClick(race_.ButtonClick, race_.Button);
  quitGame(race_.engine());
}

void QuitDialog::QuitNo() {
  playClick(race_.ButtonClick, race_.Button);
  AdsManager::Call(&AdsManager::ShowLumoOrInterstitialAd);
  close();
}

}  // namespace rw
