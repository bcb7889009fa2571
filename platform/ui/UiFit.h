// UiFit: a panel that keeps its content clear and on the screen. Its children are laid out in
// the panel's rectangle as usual; when some of its content would then lie under the ad
// banner, a text or a button of it under an element it is told to avoid (the race's
// cross-promotion panel), or some of its content off the panel, the panel gives up the band of the
// screen the obstacle sits in (from the obstacle to the nearer top or bottom edge) and its content
// is laid out in what is left, scaled down just enough to fit there and moved the least way into
// it. A panel whose content is clear already is laid out exactly as without it, so a roomy screen
// looks as it was designed. Buttons and texts keep their minimum sizes in points whatever the scale
// (UiLayout.h).
//
// What counts as content: every active element below the panel but the pictures and the
// containers stretched to their parents (backgrounds; what is inside them counts) and what
// it is told to skip (an element the game moves about itself, as the race's way arrow).
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiLayout.h"

namespace rw {

class UiFit : public Component {
 public:
  std::vector<Ref<SceneObject>> avoid;  // elements to keep clear of, with what is inside them
  std::vector<Ref<SceneObject>> skip;   // elements below it that are not its content
  float margin = 6;                     // points between the content and an obstacle

  // The frame the panel's children go in, the panel being placed at `panel`.
  UiFrame frameFor(const UiPlacement& panel) const;
  bool skips(const SceneObject& o) const;
};

}  // namespace rw
