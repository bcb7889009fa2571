/*
 * Describes the interface components to the type registry, field by field, so that they can be set
 * up from data and their operations called by name. The core and render registrations run first,
 * then each component is registered with its base type, its fields and any operations, and last
 * the GUI skin asset type gets a readable name.
 */
#include "platform/ui/UiModule.h"

#include "platform/core/CoreModule.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GuiSkin.h"
#include "platform/ui/UiBindingCodec.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCompact.h"
#include "platform/ui/UiFit.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiTextEntry.h"

namespace rw {

void registerUiTypes() {
  // The modules this one builds on come first.
  registerCoreTypes();
  registerRenderTypes();

  // Each chain lists its members by hand, so a field added to a component must be added to its
  // chain as well or the registry does not know of it.
  RW_REGISTER_TYPE(Canvas, Component, [](TypeBuilder<Canvas>& t) {
    t.field(RW_MEMBER(referenceSize))
        .field(RW_MEMBER(sortOrder))
        .field(RW_MEMBER(touchSize))
        .field(RW_MEMBER(compactBelow));
  });
  RW_REGISTER_TYPE(UiTextEntry, Behaviour, [](TypeBuilder<UiTextEntry>& t) {
    // focused is registered through runtime(), apart from the fields that set the entry up.
    t.field(RW_MEMBER(label))
        .field(RW_MEMBER(text))
        .field(RW_MEMBER(placeholder))
        .field(RW_MEMBER(maxLength), FieldBounds{0, 4096})
        .field(RW_MEMBER(textColor), FieldBounds{0, 1})
        .field(RW_MEMBER(placeholderColor), FieldBounds{0, 1})
        .runtime(RW_MEMBER(focused));
    t.op(RW_MEMBER(Focus)).op(RW_MEMBER(Blur));
  });
  // The three binding lists need the Codec<UiBinding> specialization declared before this point,
  // hence the include of UiBindingCodec.h. The pressed state is left out: UiSystem sets it as
  // presses come and go.
  RW_REGISTER_TYPE(UiButton, Component, [](TypeBuilder<UiButton>& t) {
    t.field(RW_MEMBER(interactable))
        .field(RW_MEMBER(onClick))
        .field(RW_MEMBER(onPointerDown))
        .field(RW_MEMBER(onPointerUp))
        .field(RW_MEMBER(normalColor))
        .field(RW_MEMBER(pressedColor))
        .field(RW_MEMBER(disabledColor));
  });
  // The same five names as UiRect below, as either can supply an element's anchoring.
  RW_REGISTER_TYPE(UiCompact, Component, [](TypeBuilder<UiCompact>& t) {
    t.field(RW_MEMBER(anchorMin))
        .field(RW_MEMBER(anchorMax))
        .field(RW_MEMBER(pivot))
        .field(RW_MEMBER(offset))
        .field(RW_MEMBER(size));
  });
  RW_REGISTER_TYPE(UiFit, Component, [](TypeBuilder<UiFit>& t) {
    t.field(RW_MEMBER(avoid)).field(RW_MEMBER(skip)).field(RW_MEMBER(margin));
  });
  RW_REGISTER_TYPE(UiImage, Component, [](TypeBuilder<UiImage>& t) {
    t.field(RW_MEMBER(sprite)).field(RW_MEMBER(color)).field(RW_MEMBER(raycastTarget));
  });
  RW_REGISTER_TYPE(UiRect, Component, [](TypeBuilder<UiRect>& t) {
    t.field(RW_MEMBER(anchorMin))
        .field(RW_MEMBER(anchorMax))
        .field(RW_MEMBER(pivot))
        .field(RW_MEMBER(offset))
        .field(RW_MEMBER(size));
  });
  RW_REGISTER_TYPE(UiText, Component, [](TypeBuilder<UiText>& t) {
    t.field(RW_MEMBER(text))
        .field(RW_MEMBER(fontSize))
        .field(RW_MEMBER(minFontSize))
        .field(RW_MEMBER(color))
        .field(RW_MEMBER(alignment))
        .field(RW_MEMBER(bold));
  });
  AssetLibrary::setKindName(std::type_index(typeid(GuiSkin)), "GUI skin");
}

}  // namespace rw
