/*
 * Paints the tab buttons once per late frame from whether their panels are active.
 */
#include "frontend/TabMarker.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/ui/UiImage.h"

namespace rw {

void TabMarker::onLateFrame() {
  // Lists of unequal length pair up only as far as the shorter goes.
  const size_t n = std::min(tabs.size(), buttons.size());
  for (size_t i = 0; i < n; ++i) {
    UiImage* button = buttons[i].get();
    if (!button) continue;
    const bool open = tabs[i] && tabs[i]->activeSelf();
    const auto& look = open ? selected : idle;
    if (look) button->sprite = look;
  }
}

}  // namespace rw
