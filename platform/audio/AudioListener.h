// AudioListener: the ears of the scene, normally on the main camera. The audio system
// follows the first enabled listener on an active object each frame.
#pragma once

#include "platform/core/Component.h"

namespace rw {

class AudioListener : public Component {};

}  // namespace rw
