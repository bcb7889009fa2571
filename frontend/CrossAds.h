// CrossAds: the cross-promotion carousel. A UI image on the same object shows the
// promotional pictures one after another, `delay` seconds of real time each, so it
// keeps turning on screens that stop game time; a tap opens the link of the picture
// shown. The scene shows picture 0 at start and pairs Links[i] with Images[i].
//
// Bad scene data never stops the game: with no pictures the carousel just waits, and a
// picture without a link (or with a link that is not http or https) opens nothing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/render/Texture.h"
#include "platform/ui/UiImage.h"

namespace rw {

class CrossAds : public Behaviour {
 public:
  Ref<UiImage> img;   // runtime: the image widget of this object, taken at start
  int32_t index = 0;  // runtime: the picture shown
  std::vector<std::shared_ptr<Sprite>> Images;
  std::vector<std::string> Links;
  float delay = 5.f;  // seconds of real time between two pictures

  void onStart() override;
  Routine NextImage();
  void OpenLink();

 private:
  void warnOnceAboutScene();
  bool warned_ = false;
};

}  // namespace rw
