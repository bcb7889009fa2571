/*
 * Registers Plane_AI, a behaviour without members, with the type registry.
 */
#include "aircombat/Plane_AI.h"

#include "platform/core/TypeRegistry.h"

using namespace rw;
RW_REGISTER_TYPE(Plane_AI, Behaviour, nullptr)
