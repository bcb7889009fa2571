#include "tests/scene/testkit/GuiProbe.h"

#include "platform/core/TypeRegistry.h"
#include "platform/ui/Gui.h"

namespace rw::testkit {

void GuiProbe::onGui() {
  if (Gui::button(area, caption)) ++presses;
}

void registerGuiProbe() {
  RW_REGISTER_TYPE(GuiProbe, Behaviour, [](TypeBuilder<GuiProbe>& t) {
    t.field("caption", &GuiProbe::caption)
        .field("area", &GuiProbe::area)
        .runtime("presses", &GuiProbe::presses);
  });
}

}  // namespace rw::testkit
