// Plane_AI: a marker a scene may put on a computer-flown aircraft; nothing reads it.
#pragma once

#include "platform/core/Behaviour.h"

namespace rw {

class Plane_AI : public Behaviour {};

}  // namespace rw
