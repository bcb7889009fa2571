// UiButton: a pressable UI element. A click (press and release on the element) calls
// its onClick bindings unless it is not interactable. Pointer press and release call
// the onPointerDown / onPointerUp bindings and send the messages "OnPointerDown" and
// "OnPointerUp" to the object's components (hold buttons and PointerButton use these).
// A non-interactable button ignores the pointer entirely.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/TypeRegistry.h"

namespace rw {

// A call bound in the scene: an operation of a component on a target object, with an
// optional argument. JSON: {"target": {"path": "/Canvas/Menu"}, "type": "MenuManager",
// "op": "LevelSelection", "arg": 4}.
struct UiBinding {
  Ref<SceneObject> target;
  std::string type;
  std::string op;
  nlohmann::json arg;  // null for none
  // Calls the operation; logs an error when target, component or operation is missing.
  void invoke() const;
};

template <>
struct Codec<UiBinding> {
  static Json write(const UiBinding& b);
  static std::string read(const Json& j, UiBinding* out, RefResolver& r);
};

class UiButton : public Component {
 public:
  bool interactable = true;
  std::vector<UiBinding> onClick;
  std::vector<UiBinding> onPointerDown;
  std::vector<UiBinding> onPointerUp;
  // Looks: the object's UiImage colour is tinted with these.
  Color normalColor = Color::white();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  bool pressed() const { return pressed_; }

 private:
  friend class UiSystem;
  bool pressed_ = false;
};

}  // namespace rw
