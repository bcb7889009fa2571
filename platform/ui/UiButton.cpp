/*
 * Chooses the button's tint; being non-interactable overrides being pressed.
 */
#include "platform/ui/UiButton.h"

namespace rw {

Color UiButton::tint() const {
  if (!interactable) return disabledColor;
  return pressed_ ? pressedColor : normalColor;
}

}  // namespace rw
