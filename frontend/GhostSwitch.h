// GhostSwitch: the settings switch of the best run's ghost in the race. It keeps no state
// of its own: the preference GhostOff (1: no ghost) decides, and the button's picture
// shows it from the moment the panel starts.
#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Texture.h"

namespace rw {

class AudioSource;
class UiImage;

class GhostSwitch : public Behaviour {
 public:
  Ref<UiImage> image;  // the switch's picture
  std::shared_ptr<Sprite> onSprite;
  std::shared_ptr<Sprite> offSprite;
  Ref<AudioSource> clickSource;  // the menu's click, played first as every menu button does
  std::shared_ptr<AudioClip> click;

  void onStart() override;
  // Turns the ghost off when it is on and on when it is off, saved at once.
  void Toggle();

 private:
  void show();
};

}  // namespace rw
