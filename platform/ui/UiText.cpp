/*
 * Registers UiText as a Component type and binds each of its public fields to a name in the type
 * registry.
 */
#include "platform/ui/UiText.h"

#include "platform/core/TypeRegistry.h"

namespace rw {

RW_REGISTER_TYPE(UiText, Component, [](TypeBuilder<UiText>& t) {
  t.field("text", &UiText::text)
      .field("fontSize", &UiText::fontSize)
      .field("color", &UiText::color)
      .field("alignment", &UiText::alignment)
      .field("bold", &UiText::bold);
})

}  // namespace rw
