// UiTextEntry: a line of text the player types in (a name, an address). A press on its
// button (bound to Focus) starts typing; typed characters go at its end, Backspace takes the
// last one away, Return or Escape ends typing, as does a press on another entry; where the
// platform types into a field of its own (a phone's keyboard in the page), the entry shows
// that field's text. Its label
// shows the text with a caret while typing, or the placeholder, dimmed, when it is empty.
// Only printable characters are taken, up to maxLength of them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace rw {

class UiText;

class UiTextEntry : public Behaviour {
 public:
  Ref<UiText> label;
  std::string text;
  std::string placeholder;
  int32_t maxLength = 32;  // characters
  Color textColor = Color::white();
  Color placeholderColor{1.f, 1.f, 1.f, 0.45f};
  bool focused = false;  // runtime: the player is typing here

  void onFrame() override;
  void Focus();
  void Blur();

 private:
  // Takes what was typed, printable ASCII up to maxLength.
  void keep(const std::string& typed);
  void show();
};

// Ends the typing of an entry no longer in sight. The UI system calls it every frame.
void blurHiddenTextEntry();

}  // namespace rw
