/*
 * Registers UiImage as a component with three fields, under the names used to look them up.
 */
#include "platform/ui/UiImage.h"

#include "platform/core/TypeRegistry.h"

namespace rw {

RW_REGISTER_TYPE(UiImage, Component, [](TypeBuilder<UiImage>& t) {
  t.field("sprite", &UiImage::sprite)
      .field("color", &UiImage::color)
      .field("raycastTarget", &UiImage::raycastTarget);
})

}  // namespace rw
