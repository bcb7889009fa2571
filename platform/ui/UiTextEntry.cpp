#include "platform/ui/UiTextEntry.h"

#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/UiText.h"

namespace rw {

namespace {

// The entry being typed in; a press on another one moves the typing there.
Ref<UiTextEntry> typingIn;

}  // namespace

void blurHiddenTextEntry() {
  UiTextEntry* entry = typingIn.get();
  if (entry && entry->focused && !entry->object().activeInHierarchy()) entry->Blur();
}

void UiTextEntry::Focus() {
  if (UiTextEntry* other = typingIn.get(); other && other != this) other->Blur();
  focused = true;
  typingIn = this;
  engine().app().beginTextEntry(text);
}

void UiTextEntry::Blur() {
  if (!focused) return;
  focused = false;
  engine().app().endTextEntry();
}

void UiTextEntry::keep(const std::string& typed) {
  std::string kept;
  for (char c : typed) {
    // Printable ASCII only: what a name or an address can hold.
    if (c < ' ' || c > '~') continue;
    if (static_cast<int32_t>(kept.size()) >= maxLength) break;
    kept += c;
  }
  text = kept;
}

void UiTextEntry::onFrame() {
  if (focused) {
    Input& input = engine().input();
    AppServices& app = engine().app();
    if (const std::optional<std::string> field = app.enteredText()) {
      // The platform's own field holds the text, Backspace and all.
      keep(*field);
      if (app.textEntryDone()) Blur();
    } else {
      keep(text + input.typedText());
      if (input.getKeyDown(Key::Backspace) && !text.empty()) text.pop_back();
    }
    if (input.getKeyDown(Key::Return) || input.getKeyDown(Key::Escape)) Blur();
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
