#include "platform/ui/UiModule.h"

#include "platform/core/TypeRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GuiSkin.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace rw {

void registerUiTypes() {
  RW_REGISTER_TYPE(Canvas, Component, [](TypeBuilder<Canvas>& t) {
    t.field("referenceSize", &Canvas::referenceSize).field("sortOrder", &Canvas::sortOrder);
  });
  RW_REGISTER_TYPE(UiButton, Component, [](TypeBuilder<UiButton>& t) {
    t.field("interactable", &UiButton::interactable)
        .field("onClick", &UiButton::onClick)
        .field("onPointerDown", &UiButton::onPointerDown)
        .field("onPointerUp", &UiButton::onPointerUp)
        .field("normalColor", &UiButton::normalColor)
        .field("pressedColor", &UiButton::pressedColor)
        .field("disabledColor", &UiButton::disabledColor);
  });
  RW_REGISTER_TYPE(UiImage, Component, [](TypeBuilder<UiImage>& t) {
    t.field("sprite", &UiImage::sprite)
        .field("color", &UiImage::color)
        .field("raycastTarget", &UiImage::raycastTarget);
  });
  RW_REGISTER_TYPE(UiRect, Component, [](TypeBuilder<UiRect>& t) {
    t.field("anchorMin", &UiRect::anchorMin)
        .field("anchorMax", &UiRect::anchorMax)
        .field("pivot", &UiRect::pivot)
        .field("offset", &UiRect::offset)
        .field("size", &UiRect::size);
  });
  RW_REGISTER_TYPE(UiText, Component, [](TypeBuilder<UiText>& t) {
    t.field("text", &UiText::text)
        .field("fontSize", &UiText::fontSize)
        .field("color", &UiText::color)
        .field("alignment", &UiText::alignment)
        .field("bold", &UiText::bold);
  });
  AssetLibrary::setKindName(std::type_index(typeid(GuiSkin)), "GUI skin");
}

}  // namespace rw
