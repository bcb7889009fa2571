/*
 * Draws the probe's button in the GUI hook, counts the passes that report a click, and registers
 * its members.
 */
#include "tests/scene/testkit/GuiProbe.h"

#include "platform/core/TypeBuilder.h"
#include "platform/ui/Gui.h"

namespace rw::test {

void GuiProbe::onGui() {
  if (Gui::button(area, caption)) ++presses;
}

void registerGuiProbe() {
  RW_REGISTER_TYPE(GuiProbe, Behaviour, [](TypeBuilder<GuiProbe>& t) {
    t.field(RW_MEMBER(caption)).field(RW_MEMBER(area)).runtime(RW_MEMBER(presses));
  });
}

}  // namespace rw::test
