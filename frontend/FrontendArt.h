// FrontendArt: the front end's own art, made in code and added to the engine's asset
// library under fixed names, so the front-end scene file can name it: the craft's paints
// (paint0..paint3, the same textures in the same order as the race's Textures), the six
// switch images, the panel and button images, the cross-promotion pictures (crossad0..2),
// the click clip "Button", the menu music and the garage craft's meshes and material.
//
// It sits in the start scene, which every path into the front end passes, and adds only
// names that are not there yet, so a second visit or another provider's asset wins.
#pragma once

#include "platform/core/Asset.h"
#include "platform/core/Behaviour.h"

namespace rw {

class FrontendArt : public Behaviour {
 public:
  void onCreate() override;
  // Adds every missing front-end asset to the library.
  static void addTo(AssetLibrary& assets);
};

}  // namespace rw
