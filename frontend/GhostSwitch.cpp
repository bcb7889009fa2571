/*
 * Flips the GhostOff preference on a press and draws the switch from it, at start and after each
 * press.
 */
#include "frontend/GhostSwitch.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/PreferenceStore.h"
#include "platform/ui/UiImage.h"
#include "race/TimeTrial.h"

namespace rw {

void GhostSwitch::onStart() { show(); }

void GhostSwitch::Toggle() {
  if (AudioSource* source = clickSource.get(); source && click) source->playOneShot(click, 1.f);
  PreferenceStore& prefs = engine().prefs();
  // The preference is inverted: 1 means off, and any other value counts as on and becomes 1.
  prefs.setInt(prefkeys::GhostOff, prefs.getInt(prefkeys::GhostOff) == 1 ? 0 : 1);
  show();
}

void GhostSwitch::show() {
  if (UiImage* picture = image.get())
    picture->sprite = engine().prefs().getInt(prefkeys::GhostOff) == 1 ? offSprite : onSprite;
}

}  // namespace rw
