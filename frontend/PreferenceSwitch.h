// PreferenceSwitch: a settings switch that turns one of the game's own preferences (the
// ghost of the best run, vibration), saved at once. It keeps no state of its own: the
// preference `key` (1: off; absent or 0: on) decides, and the button's picture shows it from
// the moment the panel starts. A switch for something the platform cannot do (vibration on
// a computer) stays greyed and takes no press.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Texture.h"

namespace rw {

class AudioSource;
class UiImage;

class PreferenceSwitch : public Behaviour {
 public:
  std::string key;     // the preference it turns
  std::string needs;   // "vibration": only where the platform can vibrate; empty: anywhere
  Ref<UiImage> image;  // the switch's picture
  std::shared_ptr<Sprite> onSprite;
  std::shared_ptr<Sprite> offSprite;
  Ref<AudioSource> clickSource;  // the menu's click, played first as every menu button does
  std::shared_ptr<AudioClip> click;

  void onStart() override;
  // Turns the setting off when it is on and on when it is off, saved at once.
  void Toggle();

 private:
  bool available() const;
  void show();
};

}  // namespace rw
