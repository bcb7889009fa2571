// TabMarker: shows which settings tab is open. Each tab button wears the `selected`
// picture while its tab panel is shown and `idle` otherwise; the panels themselves are
// opened and closed by the menu, which this only watches. Sits on the settings panel.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"

namespace rw {

class UiImage;

class TabMarker : public Behaviour {
 public:
  std::vector<Ref<SceneObject>> tabs;  // the tab panels, in the buttons' order
  std::vector<Ref<UiImage>> buttons;   // the tab buttons' pictures
  std::shared_ptr<Sprite> selected;
  std::shared_ptr<Sprite> idle;

  void onLateFrame() override;
};

}  // namespace rw
