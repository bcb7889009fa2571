#include "platform/ui/UiButton.h"

namespace rw {

RW_REGISTER_TYPE(UiButton, Component, [](TypeBuilder<UiButton>& t) {
  t.field("interactable", &UiButton::interactable)
      .field("onClick", &UiButton::onClick)
      .field("onPointerDown", &UiButton::onPointerDown)
      .field("onPointerUp", &UiButton::onPointerUp)
      .field("normalColor", &UiButton::normalColor)
      .field("pressedColor", &UiButton::pressedColor)
      .field("disabledColor", &UiButton::disabledColor);
})

Color UiButton::tint() const {
  if (!interactable) return disabledColor;
  return pressed_ ? pressedColor : normalColor;
}

}  // namespace rw
