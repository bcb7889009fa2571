// The race interface: the canvas with the in-race panel (driving buttons, speedometer,
// clock and ring plates, the way pointer), the start lights, the hint cards and the
// dialogs (pause, failure, level complete, loading, quit), bound to the craft and the
// time trial.
#pragma once

#include "Builders.h"

namespace coursegen {

Json canvas();

}  // namespace coursegen
