// GuiProbe: a test-only behaviour that draws one immediate-mode GUI button and counts
// its presses, so scripted runs can check gui_click and the gui read-out.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace rw::test {

class GuiProbe : public Behaviour {
 public:
  std::string caption = "Press";
  Rect area{100, 50, 200, 40};  // pixels, origin top-left
  int32_t presses = 0;

  void onGui() override;
};

void registerGuiProbe();

}  // namespace rw::test
