/*
 * Flips one saved preference when its button is pressed and paints the button from it. Start and
 * press both end in show(), which reads the stored value back.
 */
#include "frontend/PreferenceSwitch.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/PreferenceStore.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"

namespace rw {

void PreferenceSwitch::onStart() {
  if (!needs.empty() && needs != "vibration")
    logWarning("PreferenceSwitch on " + object().path() + ": it cannot need \"" + needs +
               "\" (only \"vibration\"); it is offered everywhere");
  if (auto* button = object().getComponent<UiButton>()) button->interactable = available();
  show();
}

bool PreferenceSwitch::available() const {
  return needs != "vibration" || engine().app().canVibrate();
}

void PreferenceSwitch::Toggle() {
  if (key.empty() || !available()) return;
  if (AudioSource* source = clickSource.get(); source && click) source->playOneShot(click, 1.f);
  PreferenceStore& prefs = engine().prefs();
  // Only a stored 1 counts as off, so whatever else is stored turns to 1.
  prefs.setInt(key, prefs.getInt(key) == 1 ? 0 : 1);
  show();
}

void PreferenceSwitch::show() {
  // A switch the platform cannot serve shows the off picture whatever is stored.
  if (UiImage* picture = image.get())
    picture->sprite = engine().prefs().getInt(key) == 1 || !available() ? offSprite : onSprite;
}

}  // namespace rw
