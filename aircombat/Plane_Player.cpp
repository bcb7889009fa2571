/*
 * Registers Plane_Player, a behaviour without members, with the type registry.
 */
#include "aircombat/Plane_Player.h"

#include "platform/core/TypeRegistry.h"

using namespace rw;
RW_REGISTER_TYPE(Plane_Player, Behaviour, nullptr)
