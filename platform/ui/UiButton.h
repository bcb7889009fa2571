// UiButton: a pressable UI element. A click (press and release on the element) calls
// its onClick bindings unless it is not interactable. Pointer press and release call
// the onPointerDown / onPointerUp bindings and send the messages "OnPointerDown" and
// "OnPointerUp" to the object's components (hold buttons and PointerButton use these).
// A non-interactable button ignores the pointer entirely.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/UiBinding.h"

namespace rw {

class UiButton : public Component {
 public:
  bool interactable = true;
  std::vector<UiBinding> onClick;
  std::vector<UiBinding> onPointerDown;
  std::vector<UiBinding> onPointerUp;
  // Looks: the object's UiImage colour is multiplied by tint() when drawn.
  Color normalColor = Color::white();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  bool pressed() const { return pressed_; }
  Color tint() const;

 private:
  friend class UiSystem;
  bool pressed_ = false;
};

}  // namespace rw
