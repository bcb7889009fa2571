// GarageStage: the garage's craft and turntable are on show only while the garage panel
// is. The menu puts them on show as the garage opens and, by its own rules, never takes
// them down, so after Garage and Back they would stay drawn behind the main menu (a fresh
// start never shows them). This takes them down as the garage closes, whichever way it
// closes (Back, Escape, Next), before the frame is drawn. Sits on the garage craft.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace rw {

class GarageStage : public Behaviour {
 public:
  Ref<SceneObject> garage;  // the garage panel

  void onLateFrame() override;
};

}  // namespace rw
