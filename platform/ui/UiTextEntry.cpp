#include "platform/ui/UiTextEntry.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/UiText.h"

namespace rw {

namespace {

// The entry being typed in; a press on another one moves the typing there.
Ref<UiTextEntry> typingIn;

size_t characters(const std::string& utf8) {
  size_t n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

void UiTextEntry::Focus() {
  if (UiTextEntry* other = typingIn.get(); other && other != this) other->Blur();
  focused = true;
  typingIn = this;
}

void UiTextEntry::onFrame() {
  if (focused && !object().activeInHierarchy()) focused = false;
  if (focused) {
    Input& input = engine().input();
    for (char c : input.typedText()) {
      // Printable ASCII only: what a name or an address can hold.
      if (c < ' ' || c > '~') continue;
      if (static_cast<int32_t>(characters(text)) >= maxLength) break;
      text += c;
    }
    if (input.getKeyDown(Key::Backspace) && !text.empty()) {
      size_t cut = text.size() - 1;
      while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
      text.erase(cut);
    }
    if (input.getKeyDown(Key::Return) || input.getKeyDown(Key::Escape)) focused = false;
  }
  show();
}

void UiTextEntry::show() {
  UiText* t = label.get();
  if (!t) return;
  if (text.empty() && !focused) {
    t->text = placeholder;
    t->color = placeholderColor;
  } else {
    t->text = focused ? text + "|" : text;
    t->color = textColor;
  }
}

}  // namespace rw
