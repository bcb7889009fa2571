// Plane_Player: a marker a scene may put on the player's aircraft; nothing reads it.
#pragma once

#include "platform/core/Behaviour.h"

namespace rw {

class Plane_Player : public Behaviour {};

}  // namespace rw
